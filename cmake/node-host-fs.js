// For the node build of the headless driver: the machine's files under /host (its own files
// stay in memory), so --dump and --script can name real files: --dump /host/tmp/state.json.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/host');
  FS.mount(NODEFS, { root: '/' }, '/host');
});

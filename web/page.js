// The page around the game: canvas size, loading bar, sound unlock, options from the
// address, and the offline worker. Loaded before mine.js, which reads window.Module.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');

  // Portrait always: the canvas fills the height and at most 9/16 of it in width, so a wide
  // or sideways window shows the whole portrait view between bars rather than stretching
  // it. The game's layer reads this CSS size on every resize (before its own handler runs,
  // as this listener was added first) and sizes the drawing buffer by the pixel ratio.
  function layout() {
    const h = Math.max(1, window.innerHeight);
    const w = Math.max(1, Math.min(window.innerWidth, Math.floor(h * 9 / 16)));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }
  layout();
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  // Browsers keep sound off until the player touches the page: resume every audio context
  // the game made at the first touch, click or key.
  const contexts = [];
  window.mineAudioContexts = contexts;  // for the page's tests
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    window.AudioContext = class extends NativeAudioContext {
      constructor(options) {
        super(options);
        contexts.push(this);
      }
    };
  }
  function unlockAudio() {
    for (const c of contexts) {
      if (c.state !== 'running') c.resume();
    }
  }
  for (const type of ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown']) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  }

  // Options from the address: ?seed=7&autoplay.
  const query = new URLSearchParams(window.location.search);
  const args = [];
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('autoplay')) args.push('--autoplay');

  // Loading: the code (mine.wasm) fetched here so its bytes can be counted, the data
  // (mine.data) counted by the loader's status lines.
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    if (total > 0) fill.style.width = Math.min(100, Math.round(100 * done / total)) + '%';
  }

  async function fetchCounted(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    progress.wasm[1] = total;
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      bytes.set(value, at);
      at += value.length;
      progress.wasm[0] = at;
      showProgress();
    }
    return bytes.subarray(0, at);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    instantiateWasm(imports, receive) {
      fetchCounted('mine.wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((e) => {
          status.textContent = '加载失败';
          console.error('mine: cannot load the game code: ' + e);
        });
      return {};
    },
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    onRuntimeInitialized() {
      fill.style.width = '100%';
      loading.classList.add('done');
      canvas.focus();
      document.body.dataset.ready = '1';
    },
    print(text) { console.log(text); },
    printErr(text) { console.warn(text); },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('mine: no offline copy: ' + e));
  }
})();

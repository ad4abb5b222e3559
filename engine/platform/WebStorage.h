// The browser's durable storage, for the folder that holds the saves. A page's files live in
// memory; this keeps one folder of them in the browser's IndexedDB: loaded once at start,
// written back on request. Only the web build has it.
#pragma once

#include <functional>
#include <string>

namespace engine::WebStorage {

// Makes `directory` a folder kept in IndexedDB and loads what it held; `ready` runs once the
// files are there (the browser loads them asynchronously), also when loading failed (one
// log line; the game then starts from an empty folder).
void Mount(const std::string& directory, std::function<void()> ready);

// Writes the folder back to IndexedDB. Calls while a write is under way are folded into one
// more write after it, so the last state always lands.
void Persist();

// `save` runs when the page is hidden or left (a phone kills background tabs without warning).
void OnLeave(std::function<void()> save);

}  // namespace engine::WebStorage

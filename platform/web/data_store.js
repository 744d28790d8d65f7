// The data folder kept in the browser's IndexedDB, block by block. Every file of the folder
// and of its subfolders (the players' folders), named by its path inside the folder, is
// stored as a record of its size and times and as 4 KB blocks; a write-back puts only
// the blocks that changed since the last one that reached the storage, all in one
// transaction, so a page closed in the middle of one keeps the folder as it was before it.
// A write-back the browser refuses (a full quota, an aborted transaction) is reported, and
// tried again: at once when the folder changes again, otherwise after a pause that doubles
// up to half a minute. The page opens the database and reads it while the game downloads
// (index.html's readStorage, Module.numerateStorage); the store takes over what it read.
//
// What the page and its tests read on Module: numerateData ("loading", "ready", "failed"),
// numerateDataError, numerateSaves (write-backs stored), numerateSaveErrors (write-backs
// refused), numerateSyncing, numerateStoredBytes (block bytes put so far) and
// numerateLargestWrite (the most bytes one write-back put; a test may reset it) and
// numerateLongestWriteMs (the longest a write-back held the main thread).
mergeInto(LibraryManager.library, {
  $NumerateStore__deps: ['$FS'],
  $NumerateStore: {
    BLOCK: 4096,
    dir: '',
    db: null,
    shadow: {},       // name -> { bytes, size, mtime } as the storage holds it
    busy: false,
    again: false,
    timer: null,
    pause: 1000,
    reports: 0,       // write-back results so far, read by the game
    failed: false,
    reason: '',

    // A refusal in the player's words, with the browser's name for it.
    describe: function (e) {
      var name = (e && e.name) || '';
      if (name === 'QuotaExceededError') return "the browser's storage for this page is full";
      return "the browser's storage refused it (" + (name || String(e || 'unknown reason')) + ')';
    },

    // The storage cannot be opened or read (site data blocked, no IndexedDB).
    fail: function (e) {
      Module.numerateData = 'failed';
      Module.numerateDataError = 'this browser keeps no data for this page';
      console.warn("numerate: the browser's storage cannot be opened: " + ((e && e.name) || e) + (e && e.message ? ': ' + e.message : ''));
    },

    open: function (dir) {
      NumerateStore.dir = dir;
      Module.numerateData = 'loading';
      Module.numerateSaves = 0;
      Module.numerateSaveErrors = 0;
      Module.numerateSyncing = false;
      Module.numerateStoredBytes = 0;
      Module.numerateWriteBack = NumerateStore.writeBack;
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') NumerateStore.writeBack();
      });
      window.addEventListener('pagehide', function () { NumerateStore.writeBack(); });
      // The page opened the database and read it while the game downloaded (index.html).
      var reading = Module.numerateStorage || Promise.reject(new Error('the page did not open the storage'));
      reading.then(NumerateStore.load).catch(NumerateStore.fail);
    },

    // The records the page read: { db, files, fileKeys, blocks, blockKeys }.
    load: function (got) {
      NumerateStore.db = got.db;
      var contents = {};
      got.fileKeys.forEach(function (name, i) { contents[name] = { meta: got.files[i], bytes: new Uint8Array(got.files[i].size) }; });
      got.blockKeys.forEach(function (key, i) {
        var file = contents[key[0]];
        if (!file) return;  // a block of a file whose record is gone
        var data = new Uint8Array(got.blocks[i]);
        var at = key[1] * NumerateStore.BLOCK;
        if (at < file.bytes.length) file.bytes.set(data.subarray(0, file.bytes.length - at), at);
      });
      var names = Object.keys(contents);
      try {
        names.forEach(function (name) {
          var path = NumerateStore.dir + '/' + name, file = contents[name];
          if (name.indexOf('/') >= 0) FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, file.bytes);
          FS.chmod(path, file.meta.mode & 511);
          FS.utime(path, file.meta.mtime, file.meta.mtime);
          NumerateStore.shadow[name] = { bytes: file.bytes, size: file.bytes.length, mtime: file.meta.mtime };
        });
      } catch (e) {
        return NumerateStore.fail(e);
      }
      if (names.length) {
        Module.numerateData = 'ready';
      } else {
        NumerateStore.migrate(function (moved) {
          Module.numerateData = 'ready';
          if (moved) NumerateStore.writeBack();
        });
      }
    },

    // The folder as an earlier version of the page kept it (a whole-file copy per file in
    // the database named after the folder): taken over once, when this store is empty.
    migrate: function (done) {
      // Where the browser lists its databases, one that is not there is not opened.
      if (indexedDB.databases) {
        indexedDB.databases().then(function (list) {
          if (list.some(function (d) { return d.name === NumerateStore.dir; })) NumerateStore.takeOver(done);
          else done(false);
        }, function () { NumerateStore.takeOver(done); });
      } else {
        NumerateStore.takeOver(done);
      }
    },

    takeOver: function (done) {
      var req;
      try {
        req = indexedDB.open(NumerateStore.dir);
      } catch (e) {
        return done(false);
      }
      req.onupgradeneeded = function () { req.transaction.abort(); };  // there was none
      req.onerror = function (e) { e.preventDefault(); done(false); };
      req.onsuccess = function () {
        var db = req.result, keys, values, tx;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done(false); }
        try {
          tx = db.transaction(['FILE_DATA'], 'readonly');
          tx.objectStore('FILE_DATA').getAllKeys().onsuccess = function (e) { keys = e.target.result; };
          tx.objectStore('FILE_DATA').getAll().onsuccess = function (e) { values = e.target.result; };
        } catch (e) {
          db.close();
          return done(false);
        }
        tx.onabort = function () { db.close(); done(false); };
        tx.oncomplete = function () {
          db.close();
          var moved = false, prefix = NumerateStore.dir + '/';
          keys.forEach(function (key, i) {
            var v = values[i];
            if (typeof key !== 'string' || key.indexOf(prefix) !== 0 || !v || !v.contents || !FS.isFile(v.mode)) return;
            var name = key.slice(prefix.length);
            if (name.indexOf('/') >= 0) return;
            try {
              FS.writeFile(key, new Uint8Array(v.contents));
              moved = true;
            } catch (e) {}
          });
          done(moved);
        };
      };
    },

    sameBlock: function (a, b, at, end) {
      if (!b || b.length < end) return false;
      for (var i = at; i < end; ++i) if (a[i] !== b[i]) return false;
      return true;
    },

    // What changed in the folder since the storage last took it.
    changes: function () {
      var S = NumerateStore, B = S.BLOCK, ops = [], next = {}, bytes = 0, seen = {};
      // Every file of the folder and of its subfolders, by its path inside the folder.
      var names = [];
      (function walk(rel, depth) {
        FS.readdir(rel ? S.dir + '/' + rel : S.dir).forEach(function (entry) {
          if (entry === '.' || entry === '..') return;
          var name = rel ? rel + '/' + entry : entry, st = FS.stat(S.dir + '/' + name);
          if (FS.isDir(st.mode) && depth < 4) walk(name, depth + 1);
          else if (FS.isFile(st.mode)) names.push(name);
        });
      })('', 0);
      names.forEach(function (name) {
        var path = S.dir + '/' + name, st = FS.stat(path);
        seen[name] = true;
        var old = S.shadow[name], mtime = st.mtime.getTime();
        if (old && old.size === st.size && old.mtime === mtime) return;
        var data = FS.readFile(path), count = Math.ceil(data.length / B);
        for (var i = 0; i < count; ++i) {
          var at = i * B, end = Math.min(at + B, data.length);
          // A block stored with the same bytes stays (the stored one ends where this one does).
          if (old && Math.min(at + B, old.size) === end && S.sameBlock(data, old.bytes, at, end)) continue;
          ops.push({ store: 'blocks', key: [name, i], value: data.slice(at, end).buffer });
          bytes += end - at;
        }
        if (old && Math.ceil(old.size / B) > count) ops.push({ store: 'blocks', range: IDBKeyRange.bound([name, count], [name, Infinity]) });
        ops.push({ store: 'files', key: name, value: { size: data.length, mtime: mtime, mode: st.mode } });
        // A file changed in this very millisecond may change again within it: the next
        // write-back then compares its bytes whatever its time says.
        next[name] = { bytes: data, size: data.length, mtime: mtime >= Date.now() ? -1 : mtime };
      });
      var gone = Object.keys(S.shadow).filter(function (name) { return !seen[name]; });
      gone.forEach(function (name) {
        ops.push({ store: 'files', range: name });
        ops.push({ store: 'blocks', range: IDBKeyRange.bound([name, 0], [name, Infinity]) });
      });
      return { ops: ops, next: next, gone: gone, bytes: bytes };
    },

    writeBack: function () {
      var S = NumerateStore;
      if (Module.numerateData !== 'ready') return;
      if (S.busy) { S.again = true; return; }
      if (S.timer) { clearTimeout(S.timer); S.timer = null; }
      S.again = false;
      var c, tx, began = performance.now();
      try {
        c = S.changes();
      } catch (e) {
        return S.done(e, null);
      }
      if (!c.ops.length) return;
      S.busy = true;
      Module.numerateSyncing = true;
      try {
        tx = S.db.transaction(['files', 'blocks'], 'readwrite');
      } catch (e) {
        return S.done(e, null);
      }
      tx.oncomplete = function () { S.done(null, c); };
      tx.onabort = function () { S.done(tx.error || new DOMException('the write was aborted', 'AbortError'), null); };
      try {
        c.ops.forEach(function (op) {
          var store = tx.objectStore(op.store);
          if (op.range !== undefined) store.delete(op.range);
          else store.put(op.value, op.key);
        });
        if (tx.commit) tx.commit();
      } catch (e) {
        try { tx.abort(); } catch (ignored) {}
      }
      // The main thread's share of a write-back: finding the changes and handing them over.
      Module.numerateLongestWriteMs = Math.max(Module.numerateLongestWriteMs || 0, performance.now() - began);
    },

    done: function (err, c) {
      var S = NumerateStore;
      S.busy = false;
      Module.numerateSyncing = false;
      S.reports++;
      if (err) {
        S.failed = true;
        S.reason = S.describe(err);
        Module.numerateSaveErrors++;
        console.warn("numerate: the browser's storage refused the save: " + (err.name || err) + (err.message ? ': ' + err.message : ''));
        // The storage holds what it held: the next try writes every change since then.
        S.timer = setTimeout(function () { S.timer = null; S.writeBack(); }, S.pause);
        S.pause = Math.min(S.pause * 2, 30000);
        return;
      }
      S.failed = false;
      S.reason = '';
      S.pause = 1000;
      Object.keys(c.next).forEach(function (name) { S.shadow[name] = c.next[name]; });
      c.gone.forEach(function (name) { delete S.shadow[name]; });
      Module.numerateStoredBytes += c.bytes;
      Module.numerateLargestWrite = Math.max(Module.numerateLargestWrite || 0, c.bytes);
      Module.numerateSaves++;
      if (S.again) S.writeBack();
    },
  },

  numerate_store_open__deps: ['$NumerateStore'],
  numerate_store_open: function (path) { NumerateStore.open(UTF8ToString(path)); },
  numerate_store_write_back__deps: ['$NumerateStore'],
  numerate_store_write_back: function () { NumerateStore.writeBack(); },
  // The number of write-back results so far; *failed is set when the last one was refused.
  numerate_store_reports__deps: ['$NumerateStore'],
  numerate_store_reports: function (failed) {
    HEAP32[failed >> 2] = NumerateStore.failed ? 1 : 0;
    return NumerateStore.reports;
  },
  numerate_store_reason__deps: ['$NumerateStore', 'malloc'],
  numerate_store_reason: function () {
    var text = NumerateStore.reason || Module.numerateDataError || 'unknown reason';
    var size = lengthBytesUTF8(text) + 1, out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },
});

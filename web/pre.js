// Runs inside the game's module, before main(). The GL context takes no extensions. The data
// directory (/skylift) is an IndexedDB file system: loaded before the game starts, and copied back
// after each file the game replaces (skyliftSync, which the game calls with the file), once at a
// time, with one more when more came meanwhile; the file itself goes to IndexedDB at once, before that
// copy. The page calls skyliftSync again when it is hidden or closed. Without IndexedDB (private
// mode, storage denied, quota) the directory stays in memory: the game plays on and the page says so
// once.
(function () {
  'use strict';
  var dir = '/skylift';
  var page = Module.skyliftPage;
  var usable = true;
  var busy = false;
  var again = false;
  var waiting = [];
  // Files handed to IndexedDB whose transactions have not completed yet, and who waits for them.
  var storing = 0;
  var storedWaiting = [];

  function storeDone() {
    storing -= 1;
    if (storing > 0) return;
    storedWaiting.splice(0).forEach(function (resolve) {
      resolve(usable);
    });
  }

  function failed(why) {
    if (!usable) return;
    usable = false;
    if (page) page.storageFailed(String(why && why.message ? why.message : why));
  }

  function settle() {
    if (busy || again) return;
    waiting.splice(0).forEach(function (resolve) {
      resolve(usable);
    });
  }

  // The file just replaced, in a transaction of its own, started before this frame ends: the copy of
  // the directory first reads what IndexedDB holds, a round trip that a tab closed or a browser
  // killed the moment after a confirmation does not wait for. Transactions on the store run in the
  // order they were made, so the files reach IndexedDB in the order the game wrote them.
  function store(file) {
    var db = IDBFS.dbs[dir];
    if (!db) return;
    try {
      // Strict: complete only once the file is on the disk, so a browser killed after it keeps it.
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'strict' });
      storing += 1;
      transaction.oncomplete = storeDone;
      transaction.onabort = storeDone;
      transaction.onerror = function (event) {
        failed(transaction.error);
        event.preventDefault();
      };
      IDBFS.loadLocalEntry(file, function (error, entry) {
        if (error) return;
        IDBFS.storeRemoteEntry(transaction.objectStore(IDBFS.DB_STORE_NAME), file, entry, function (stored) {
          if (stored) failed(stored);
        });
      });
    } catch (e) {
      failed(e);
    }
  }

  function sync(file) {
    if (!usable) return settle();
    if (typeof file === 'string' && file) store(file);
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) failed(error);
      else Module.skyliftSyncs = (Module.skyliftSyncs || 0) + 1;
      if (again) {
        again = false;
        sync();
      } else {
        settle();
      }
    });
  }

  Module.skyliftSync = sync;
  // Resolves (to whether the storage works) once every copy asked for so far has reached IndexedDB.
  // Resolves (to whether the storage works) once every file replaced so far is in IndexedDB on its
  // own, without waiting for the copy of the whole directory.
  Module.skyliftStored = function () {
    return new Promise(function (resolve) {
      if (storing === 0) resolve(usable);
      else storedWaiting.push(resolve);
    });
  };
  Module.skyliftSynced = function () {
    return new Promise(function (resolve) {
      waiting.push(resolve);
      settle();
    });
  };

  Module.preRun = [].concat(Module.preRun || [], [
    function () {
      // The game draws with WebGL2 alone: turning on every extension the browser offers, one call
      // each, is most of the time the context takes to make.
      EGL.contextAttributes.enableExtensionsByDefault = false;
      ENV.SKYLIFT_DATA_DIR = dir;
      FS.mkdir(dir);
      try {
        FS.mount(IDBFS, {}, dir);
      } catch (e) {
        failed(e);
        return;
      }
      addRunDependency('skylift-data');
      FS.syncfs(true, function (error) {
        if (error) failed(error);
        removeRunDependency('skylift-data');
      });
    },
  ]);
})();

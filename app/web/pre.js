// Runs before the game starts in the browser: the save folder lives on IndexedDB (IDBFS), read
// back before main opens the save file and written out after each write the game reports.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/home/web_user/.local/share/vesk-ride';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('vesk-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('vesk-ride: cannot read the saved progress: ' + err);
    removeRunDependency('vesk-save');
  });
  // One write to IndexedDB at a time; a write reported meanwhile is carried by one more sync.
  var syncing = false, again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('vesk-ride: cannot store the progress: ' + err);
      Module.veskSaveSyncs = (Module.veskSaveSyncs || 0) + 1;
      if (again) { again = false; sync(); }
    });
  }
  Module.veskSaveWritten = sync;
});

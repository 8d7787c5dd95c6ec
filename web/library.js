// What the game's web backend calls in the page (src/backend/web, src/backend/page_bridge.cpp): thin
// calls into page.js's object, Module.skyliftPage, and pre.js's storage.
mergeInto(LibraryManager.library, {
  skylift_page_fit_canvas: function (maxRatio) {
    return Module.skyliftPage.fitCanvas(maxRatio) ? 1 : 0;
  },
  skylift_page_pixel_ratio: function () {
    return Module.skyliftPage.pixelRatio();
  },
  skylift_page_safe_area: function (insets) {
    var s = Module.skyliftPage.safeArea();
    var at = insets >> 2;
    HEAPF32[at] = s.left;
    HEAPF32[at + 1] = s.bottom;
    HEAPF32[at + 2] = s.right;
    HEAPF32[at + 3] = s.top;
  },
  skylift_page_edit_text: function (text, numeric, x, y, w, h) {
    Module.skyliftPage.editText(UTF8ToString(text), !!numeric, x, y, w, h);
  },
  skylift_page_end_text: function () {
    Module.skyliftPage.endText();
  },
  skylift_page_frame_drawn: function () {
    Module.skyliftPage.frameDrawn();
  },
  skylift_page_persist: function (file) {
    Module.skyliftSync(UTF8ToString(file));
  },
  skylift_page_answer: function (output, status) {
    Module.skyliftPage.answer(UTF8ToString(output), status);
  },
  skylift_page_start_failed: function () {
    Module.skyliftPage.startFailed();
  },
  skylift_page_vibrate: function (milliseconds) {
    Module.skyliftPage.vibrate(milliseconds);
  },
  // --- A screen reader and the keys: the live region, the controls' mirror, visibility, motion ------
  skylift_page_announce: function (text) {
    Module.skyliftPage.announce(UTF8ToString(text));
  },
  skylift_page_controls: function (json) {
    Module.skyliftPage.mirrorControls(JSON.parse(UTF8ToString(json)));
  },
  skylift_page_focus: function (id) {
    Module.skyliftPage.focusControl(UTF8ToString(id));
  },
  skylift_page_calm_motion: function () {
    return Module.skyliftPage.calmMotion() ? 1 : 0;
  },
  skylift_page_text_scale: function (scale) {
    Module.skyliftPage.textScale(scale);
  },
  // The browser's first language ("ru-RU"), written into `out` (at most `size` bytes with its end).
  skylift_page_language: function (out, size) {
    stringToUTF8(Module.skyliftPage.language(), out, size);
  },
  skylift_page_visible: function () {
    return Module.skyliftPage.visible() ? 1 : 0;
  },
  skylift_storage_query: function () {
    Module.skyliftPage.queryStorage(function (kept) {
      Module._skylift_storage_answer(kept ? 1 : 0);
    });
  },
  skylift_storage_persist: function () {
    Module.skyliftPage.persistStorage(function (kept) {
      Module._skylift_storage_answer(kept ? 1 : 0);
    });
  },
  skylift_storage_installed: function () {
    return Module.skyliftPage.installed() ? 1 : 0;
  },
  skylift_files_offer__deps: ['free'],
  skylift_files_offer: function (id, name, text) {
    Module.skyliftPage.offerFile(UTF8ToString(name), UTF8ToString(text), function (ok, where) {
      var at = allocateUTF8(where);
      Module._skylift_files_offered(id, ok ? 1 : 0, at);
      _free(at);
    });
  },
  // A picture to share: its bytes are copied out of the module's memory before the call returns.
  skylift_files_share__deps: ['free'],
  skylift_files_share: function (id, name, bytes, length, caption) {
    var picture = HEAPU8.slice(bytes, bytes + length);
    Module.skyliftPage.sharePicture(UTF8ToString(name), picture, UTF8ToString(caption), function (ok, where) {
      var at = allocateUTF8(where);
      Module._skylift_files_offered(id, ok ? 1 : 0, at);
      _free(at);
    });
  },
  // The picked file's bytes go into the module's memory as they are: a file with a zero byte in it
  // arrives whole (and is refused as the damaged file it is).
  skylift_files_pick__deps: ['malloc', 'free'],
  skylift_files_pick: function (id, maxBytes) {
    Module.skyliftPage.pickFile(maxBytes, function (outcome, name, bytes, failure) {
      var size = bytes ? bytes.length : 0;
      var at = _malloc(Math.max(1, size));
      if (bytes) HEAPU8.set(bytes, at);
      var nameAt = allocateUTF8(name);
      var failureAt = allocateUTF8(failure);
      Module._skylift_files_picked(id, outcome, nameAt, at, size, failureAt);
      _free(failureAt);
      _free(nameAt);
      _free(at);
    });
  },
});

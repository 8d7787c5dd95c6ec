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
  skylift_page_persist: function () {
    Module.skyliftSync();
  },
  skylift_page_answer: function (output, status) {
    Module.skyliftPage.answer(UTF8ToString(output), status);
  },
  skylift_page_vibrate: function (milliseconds) {
    Module.skyliftPage.vibrate(milliseconds);
  },
});

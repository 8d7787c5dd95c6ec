// The page around the game: the download of the game's files with a bar over all their bytes, the
// check for WebGL2, the canvas at the right pixel ratio, safe-area insets, the text box that brings up
// the phone's keyboard, the back gesture, sound unlocked by the first touch, the storage notice, the
// announcements for screen readers, the game's log, the service worker, and with ?test in the address
// the test bridge window.skylift. The game (skylift.js) calls in through Module.skyliftPage
// (web/library.js). The names and sizes of the game's files come from the page's own script tag:
// scripts/web-site.mjs writes them there.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var testing = params.has('test');
  // The game's log lines go to the browser's console only when the address asks for them (?log); the
  // last of them are kept here for the test bridge either way.
  var logToConsole = params.has('log');
  var game = JSON.parse(document.currentScript.getAttribute('data-game') || '{}');
  // The page's elements, from its DOMContentLoaded on (this script runs in the head).
  var canvas, loading, bar, fill, loadingState, message, notice, probe;
  var textBox = null;
  var shownText = null;
  var pendingRun = null;
  var firstFrame = null;
  var framesDrawn = 0;
  var firstFrameReached;
  var firstFrameSeen = new Promise(function (resolve) {
    firstFrameReached = resolve;
  });
  var storageOk = true;
  var LOG_KEPT = 2000;

  // The page speaks the browser's first language where the game speaks it too (Russian), else
  // English: the rule the game follows while the player has chosen no language in its settings.
  var browserLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  var pageLanguage = /^ru($|[-_.@])/i.test(browserLanguage) ? 'ru' : 'en';
  var WORDS = {
    en: {
      canvasLabel: 'Skylift, the game',
      canvasAbout:
        'The game draws the island of your city here. Choose a building type with the buttons at the ' +
        'bottom, tap a lit cell and build; in a construction, tap to drop the hanging block onto the tower.',
      loadingLabel: 'Loading Skylift',
      loading: 'Loading',
      starting: 'Starting',
      textBox: 'Text of the game',
      couldNotLoad: 'Skylift could not load: ',
      jsMissing: 'Skylift could not load: skylift.js did not arrive.',
      couldNotStart: 'Skylift could not start. ',
      stopped: 'Skylift stopped: ',
      noSaving: 'This browser does not let Skylift save: your city lasts until the page is closed.',
      downloads: 'Downloads: ',
      noWebGl:
        'Skylift needs WebGL 2, which this browser does not offer or has switched off. ' +
        'Try a current Chrome, Firefox, Safari or Edge.',
    },
    ru: {
      canvasLabel: 'Skylift, игра',
      canvasAbout:
        'Здесь игра рисует остров вашего города. Выберите тип здания кнопками внизу, нажмите на ' +
        'светлую клетку и стройте; на стройке нажимайте, чтобы сбросить висящий блок на башню.',
      loadingLabel: 'Загрузка Skylift',
      loading: 'Загрузка',
      starting: 'Запуск',
      textBox: 'Текст для игры',
      couldNotLoad: 'Skylift не загрузился: ',
      jsMissing: 'Skylift не загрузился: файл skylift.js не пришёл.',
      couldNotStart: 'Skylift не запустился. ',
      stopped: 'Skylift остановился: ',
      noSaving: 'Этот браузер не даёт Skylift сохранять: ваш город проживёт, пока открыта страница.',
      downloads: 'Загрузки: ',
      noWebGl:
        'Skylift нужен WebGL 2, а этот браузер его не поддерживает или отключил. ' +
        'Попробуйте свежий Chrome, Firefox, Safari или Edge.',
    },
  };
  var words = WORDS[pageLanguage];
  var logLines = [];

  // The text size the game last chose (its settings), for the page's own texts: a CSS scale.
  var textScaleKey = 'skyliftTextScale';
  function showTextScale(scale) {
    if (scale > 0 && scale <= 3) document.documentElement.style.setProperty('--text-scale', String(scale));
  }
  try {
    showTextScale(Number(localStorage.getItem(textScaleKey)));
  } catch {
    // No storage: the normal size until the game tells.
  }

  function log(text) {
    logLines.push(String(text));
    if (logLines.length > LOG_KEPT) logLines.splice(0, logLines.length - LOG_KEPT);
    if (logToConsole) console.log(text);
  }

  function show(element, text) {
    element.textContent = text;
    element.hidden = false;
  }

  // The game's WebGL2 context, made by the page on the game's canvas: the game takes it as it is (a
  // canvas has one WebGL2 context), so these are the attributes the game asks for (a depth buffer, no
  // alpha, no stencil, no multisampling, nothing kept between frames).
  var GAME_CONTEXT = {
    alpha: false,
    depth: true,
    stencil: false,
    antialias: false,
    premultipliedAlpha: true,
    preserveDrawingBuffer: false,
  };

  function makeGameContext(canvas) {
    try {
      return !!canvas.getContext('webgl2', GAME_CONTEXT);
    } catch {
      return false;
    }
  }

  // The game's sound takes the audio context it finds (a page's first one is a long wait for the
  // browser's audio service); it stays suspended until the first touch resumes it.
  function makeAudioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      Module.SDL2 = Module.SDL2 || {};
      if (!Module.SDL2.audioContext) Module.SDL2.audioContext = new Context();
    } catch {
      // no sound: the game opens its silent mixer
    }
  }

  // The game's command line from the address: ?arg=--seed&arg=5 (for tests and tools).
  function commandLine() {
    return params.getAll('arg');
  }

  // --- Loading: a bar over every byte of the game's files, then "Starting" while the game starts --
  var parts = ['skylift.js', 'skylift.wasm', 'skylift.data'];
  var arrived = {};
  var starting = false;

  function expectedBytes(name) {
    return (game[name] && game[name].bytes) || 1;
  }

  function showProgress() {
    if (starting) return;
    var total = 0;
    var got = 0;
    parts.forEach(function (name) {
      total += expectedBytes(name);
      got += Math.min(arrived[name] || 0, expectedBytes(name));
    });
    var percent = Math.floor((100 * got) / total);
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    if (got < total) return;
    starting = true;
    loadingState.textContent = words.starting;
    bar.setAttribute('aria-valuetext', words.starting);
  }

  function arrive(name, bytes) {
    arrived[name] = Math.max(arrived[name] || 0, bytes);
    showProgress();
  }

  // Where a file of the game is: under its hashed name beside the page.
  function urlOf(name) {
    return game[name] ? game[name].url : name;
  }

  // The response's body passed on as it comes, its bytes counted into the bar.
  function counted(response, name) {
    if (!response.body || typeof ReadableStream !== 'function') return response;
    var reader = response.body.getReader();
    var count = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            arrive(name, expectedBytes(name));
            controller.close();
            return;
          }
          count += chunk.value.byteLength;
          arrive(name, count);
          controller.enqueue(chunk.value);
        });
      },
      cancel: function (why) {
        return reader.cancel(why);
      },
    });
    return new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
  }

  // The game cannot start: the message alone, read out at once.
  function stopLoading(text) {
    if (loading) loading.remove();
    show(message, text);
  }

  // The last error line of the game's log, which says why it stopped.
  function lastError() {
    for (var i = logLines.length - 1; i >= 0; --i) {
      if (logLines[i].indexOf('E ') === 0) return logLines[i].slice(2);
    }
    return '';
  }

  // The wasm is asked for at once, beside skylift.js, and compiled while it arrives.
  function fetchWasm() {
    return fetch(urlOf('skylift.wasm'), { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('skylift.wasm: ' + response.status);
      return response;
    });
  }

  function instantiateWasm(download, imports, receive) {
    download
      .then(function (response) {
        var body = counted(response, 'skylift.wasm');
        if (typeof WebAssembly.instantiateStreaming !== 'function') {
          return body.arrayBuffer().then(function (bytes) {
            return WebAssembly.instantiate(bytes, imports);
          });
        }
        return WebAssembly.instantiateStreaming(body, imports).catch(function (error) {
          // A server that names the file's type wrongly: once more, from the bytes.
          log('E The game compiles from its bytes: ' + error);
          return fetchWasm()
            .then(function (again) {
              return again.arrayBuffer();
            })
            .then(function (bytes) {
              return WebAssembly.instantiate(bytes, imports);
            });
        });
      })
      .then(
        function (result) {
          receive(result.instance, result.module);
        },
        function (error) {
          stopLoading(words.couldNotLoad + (error && error.message ? error.message : error));
        },
      );
    return {};
  }

  // --- The text box over a focused field of the game ---------------------------------------------
  function makeTextBox() {
    var box = document.createElement('input');
    box.id = 'text-box';
    box.type = 'text';
    box.autocomplete = 'off';
    box.setAttribute('autocorrect', 'off');
    box.setAttribute('autocapitalize', 'off');
    box.spellcheck = false;
    box.setAttribute('aria-label', words.textBox);
    box.addEventListener('input', function () {
      if (Module._skylift_page_typed) Module.ccall('skylift_page_typed', null, ['string'], [box.value]);
    });
    // Keys typed here are the box's: the game's own key handling must not type them a second time.
    // Escape stays the game's back key; Enter ends the editing as the return key does.
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      box.addEventListener(type, function (event) {
        if (event.key === 'Escape') return;
        event.stopPropagation();
        if (type === 'keydown' && event.key === 'Enter' && Module._skylift_page_text_done) {
          Module._skylift_page_text_done();
          box.blur();
        }
      });
    });
    document.body.appendChild(box);
    return box;
  }

  // An answer to the game comes between its frames, never inside the call that asked.
  function later(answer) {
    setTimeout(answer, 0);
  }

  // Whether the browser keeps the site's storage for good: the promise's answer, false without one.
  function keptAnswer(promise, answer) {
    if (!promise)
      return later(function () {
        answer(false);
      });
    promise.then(
      function (kept) {
        answer(!!kept);
      },
      function () {
        answer(false);
      },
    );
  }

  var page = {
    // Sizes the canvas to its box at the device's pixel ratio, at most maxRatio; true when it changed.
    fitCanvas: function (maxRatio) {
      var ratio = Math.min(window.devicePixelRatio || 1, maxRatio);
      var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width === width && canvas.height === height) return false;
      canvas.width = width;
      canvas.height = height;
      return true;
    },
    pixelRatio: function () {
      return canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    },
    safeArea: function () {
      var style = getComputedStyle(probe);
      return {
        left: parseFloat(style.paddingLeft) || 0,
        bottom: parseFloat(style.paddingBottom) || 0,
        right: parseFloat(style.paddingRight) || 0,
        top: parseFloat(style.paddingTop) || 0,
      };
    },
    editText: function (text, numeric, x, y, w, h) {
      textBox = textBox || makeTextBox();
      textBox.setAttribute('inputmode', numeric ? 'numeric' : 'text');
      textBox.setAttribute('enterkeyhint', 'done');
      textBox.style.left = x + 'px';
      textBox.style.top = y + 'px';
      textBox.style.width = Math.max(w, 1) + 'px';
      textBox.style.height = Math.max(h, 1) + 'px';
      textBox.hidden = false;
      var fresh = shownText === null;
      if (textBox.value !== text) textBox.value = text;
      shownText = text;
      if (document.activeElement !== textBox) textBox.focus({ preventScroll: true });
      // The game selects the whole text when the field takes the focus: the box does the same.
      if (fresh) textBox.select();
    },
    endText: function () {
      shownText = null;
      if (!textBox) return;
      if (document.activeElement === textBox) textBox.blur();
      textBox.hidden = true;
    },
    frameDrawn: function () {
      ++framesDrawn;
      if (firstFrame !== null) return;
      firstFrame = performance.now();
      loading.classList.add('done');
      // Gone after its fade: nothing of it stays in the page.
      setTimeout(function () {
        loading.remove();
      }, 250);
      firstFrameReached(firstFrame);
      registerWorker();
    },
    answer: function (output, status) {
      var run = pendingRun;
      pendingRun = null;
      if (run) run.resolve({ output: output, status: status });
    },
    storageFailed: function (why) {
      storageOk = false;
      log('E The city cannot be saved in this browser: ' + why);
      show(notice, words.noSaving);
      page.announce(notice.textContent);
      // It fades, then is hidden; from the start of the fade the taps go through to the game.
      setTimeout(function () {
        notice.classList.add('gone');
        setTimeout(function () {
          notice.hidden = true;
        }, 500);
      }, 6000);
    },
    // The game could not start: why, from its log.
    startFailed: function () {
      stopLoading(words.couldNotStart + lastError());
    },
    vibrate: function (milliseconds) {
      if (navigator.vibrate) navigator.vibrate(milliseconds);
    },
    // --- Keeping the city: persistent storage, the home screen, the city file ----------------------
    // Whether the page runs as an installed app: from the home screen (Safari's flag) or in a display
    // mode of the manifest's (full screen, a window of its own).
    installed: function () {
      var app = ['fullscreen', 'standalone', 'minimal-ui'].some(function (mode) {
        return window.matchMedia && window.matchMedia('(display-mode: ' + mode + ')').matches;
      });
      return app || navigator.standalone === true;
    },
    queryStorage: function (answer) {
      keptAnswer(
        navigator.storage && navigator.storage.persisted ? navigator.storage.persisted() : null,
        answer,
      );
    },
    // Asked at the game's first save. Chromium answers at once from its own signals, Firefox asks the
    // player; Safari keeps a site's storage for good only once the page is on the home screen.
    persistStorage: function (answer) {
      keptAnswer(navigator.storage && navigator.storage.persist ? navigator.storage.persist() : null, answer);
    },
    // The city file as a download: the browser keeps it among its downloads.
    offerFile: function (name, text, answer, type) {
      var where;
      try {
        var url = URL.createObjectURL(new Blob([text], { type: type || 'application/json' }));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () {
          URL.revokeObjectURL(url);
        }, 60000);
        where = words.downloads + name;
      } catch (e) {
        return later(function () {
          answer(false, String(e && e.message ? e.message : e));
        });
      }
      later(function () {
        answer(true, where);
      });
    },
    // A picture through the phone's share sheet (the Web Share API) where it takes files; else, or
    // when sharing fails for another reason than the player closing the sheet, a download.
    sharePicture: function (name, bytes, caption, answer) {
      var page = this;
      var file = null;
      try {
        file = new File([bytes], name, { type: 'image/png' });
      } catch {
        file = null;
      }
      var data = file ? { files: [file], title: 'Skylift', text: caption } : null;
      if (!data || !navigator.share || !navigator.canShare || !navigator.canShare(data)) {
        return page.offerFile(name, bytes, answer, 'image/png');
      }
      navigator.share(data).then(
        function () {
          answer(true, 'Shared');
        },
        function (error) {
          if (error && error.name === 'AbortError') {
            answer(false, 'Not shared');
          } else {
            page.offerFile(name, bytes, answer, 'image/png');
          }
        },
      );
    },
    // The browser's file picker; the answer: 0 picked (the name and the bytes), 1 cancelled, 2 unreadable.
    pickFile: function (maxBytes, answer) {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = '.json,application/json';
      input.hidden = true;
      var answered = false;
      function done(outcome, name, bytes, failure) {
        if (answered) return;
        answered = true;
        input.remove();
        answer(outcome, name, bytes, failure);
      }
      input.addEventListener('cancel', function () {
        done(1, '', null, '');
      });
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        if (!file) return done(1, '', null, '');
        if (file.size > maxBytes)
          return done(2, file.name, null, file.name + ' is too large for a city file');
        file.arrayBuffer().then(
          function (buffer) {
            done(0, file.name, new Uint8Array(buffer), '');
          },
          function (e) {
            done(2, file.name, null, String(e && e.message ? e.message : e));
          },
        );
      });
      document.body.appendChild(input);
      input.click();
    },
  };

  // --- A screen reader and the keys: the live region, the controls over the canvas ------------------
  // The game says what the screen shows through one polite status region, and hands over the
  // controls it shows (label, place) each time they change: each becomes a button laid over its
  // picture, in the game's order, so a screen reader finds and presses them and Tab follows them.
  // The game keeps the keyboard's focus and draws its ring; the page's focus goes along both ways.
  // Both found once the page is parsed (DOMContentLoaded below).
  var live, controlsLayer;
  var mirrored = new Map();
  var followingGame = false;
  var gameAsked = false;
  var calmQuery = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;

  function callGame(name, id) {
    if (Module['_' + name]) Module.ccall(name, null, ['string'], [id]);
  }

  function mirrorElement(id) {
    var element = document.createElement('button');
    element.type = 'button';
    element.dataset.control = id;
    element.addEventListener('click', function () {
      callGame('skylift_page_activate', id);
    });
    element.addEventListener('focus', function () {
      if (!followingGame) callGame('skylift_page_focused', id);
    });
    // The game's key handling does the moving and the pressing, so the button's own would be twice.
    element.addEventListener('keydown', function (event) {
      if (/^(Enter| |Tab|Arrow\w+)$/.test(event.key)) event.preventDefault();
    });
    return element;
  }

  page.announce = function (text) {
    // A polite region reads a change: the same text again is set anew after a moment's blank.
    if (live.textContent === text) {
      live.textContent = '';
      setTimeout(function () {
        live.textContent = text;
      }, 100);
      return;
    }
    live.textContent = text;
  };
  page.mirrorControls = function (list) {
    var kept = new Map();
    list.forEach(function (control) {
      var element = mirrored.get(control.id) || mirrorElement(control.id);
      if (element.textContent !== control.label) element.textContent = control.label;
      element.style.left = control.x + 'px';
      element.style.top = control.y + 'px';
      element.style.width = control.w + 'px';
      element.style.height = control.h + 'px';
      // Appended in the game's order: the page's Tab order is the game's.
      controlsLayer.appendChild(element);
      kept.set(control.id, element);
    });
    mirrored.forEach(function (element, id) {
      if (!kept.has(id)) element.remove();
    });
    mirrored = kept;
  };
  page.focusControl = function (id) {
    var element = mirrored.get(id);
    followingGame = true;
    try {
      if (element) {
        element.focus({ preventScroll: true });
      } else if (document.activeElement && controlsLayer.contains(document.activeElement)) {
        document.activeElement.blur();
      }
    } finally {
      followingGame = false;
    }
  };
  page.visible = function () {
    gameAsked = true;
    return document.visibilityState !== 'hidden';
  };
  page.language = function () {
    return browserLanguage;
  };
  page.calmMotion = function () {
    return !!(calmQuery && calmQuery.matches);
  };
  // The game's text size: the page's own texts follow it, and the next visit's loading screen too.
  page.textScale = function (scale) {
    // In hundredths: the game's float comes as 1.2999999523162842.
    scale = Math.round(scale * 100) / 100;
    showTextScale(scale);
    try {
      localStorage.setItem(textScaleKey, String(scale));
    } catch {
      // No storage (private mode): this visit follows all the same.
    }
  };
  // Out of sight, the game is silent and waits; it takes up again when shown.
  function tellVisibility() {
    // Before the game runs there is no one to tell: it asks the page when it starts.
    if (gameAsked && Module._skylift_page_visibility)
      Module._skylift_page_visibility(document.visibilityState === 'hidden' ? 0 : 1);
  }
  document.addEventListener('visibilitychange', tellVisibility);
  window.addEventListener('pageshow', tellVisibility);

  // --- The game's module ---------------------------------------------------------------------------
  var Module = (window.Module = {
    arguments: commandLine(),
    skyliftPage: page,
    print: log,
    printErr: log,
    locateFile: function (path) {
      return urlOf(path);
    },
    setStatus: function (text) {
      // The data file's download: "Downloading data... (loaded/total)".
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) arrive('skylift.data', (Number(m[1]) / Number(m[2])) * expectedBytes('skylift.data'));
    },
    monitorRunDependencies: function (left) {
      // Everything has arrived (and compiled) once nothing is left to wait for.
      if (left !== 0) return;
      parts.forEach(function (name) {
        arrive(name, expectedBytes(name));
      });
    },
    onAbort: function (what) {
      stopLoading(words.stopped + what);
    },
    // main() hands the frames to the browser and returns 0; anything else is a start that failed.
    onRuntimeInitialized: function () {
      var main = Module._main;
      Module._main = function (argc, argv) {
        var status = main(argc, argv);
        if (status !== 0) stopLoading(words.couldNotStart + lastError());
        return status;
      };
    },
  });

  // Runs `then` once the loading screen is on the screen (its first paint waits for nothing of the
  // game), or after half a second where the browser does not tell when it painted.
  function afterFirstPaint(then) {
    var done = false;
    function once() {
      if (done) return;
      done = true;
      setTimeout(then, 0);
    }
    setTimeout(once, 500);
    try {
      var observer = new PerformanceObserver(function (list) {
        if (list.getEntriesByName('first-contentful-paint').length === 0) return;
        observer.disconnect();
        once();
      });
      observer.observe({ type: 'paint', buffered: true });
    } catch {
      // no paint timing: the half second it is
    }
  }

  function loadGame() {
    var wasm = fetchWasm();
    Module.instantiateWasm = function (imports, receive) {
      return instantiateWasm(wasm, imports, receive);
    };
    var script = document.createElement('script');
    script.src = urlOf('skylift.js');
    script.onload = function () {
      arrive('skylift.js', expectedBytes('skylift.js'));
    };
    script.onerror = function () {
      stopLoading(words.jsMissing);
    };
    document.body.appendChild(script);
  }

  // While the page's head runs, before anything is drawn: the answer decides what the page shows,
  // and the two contexts are the slowest calls of a start (the first of each kind waits for a service
  // of the browser), best made while nothing is on the screen to answer for yet. The game's canvas is
  // made here with its context; it takes the place and the attributes of the page's own once the
  // page is read.
  var gameCanvas = document.createElement('canvas');
  var webGl2 = makeGameContext(gameCanvas);
  if (webGl2) makeAudioContext();
  else document.documentElement.classList.add('no-webgl2');

  document.addEventListener('DOMContentLoaded', function () {
    var placed = document.getElementById('canvas');
    Array.prototype.forEach.call(placed.attributes, function (attribute) {
      gameCanvas.setAttribute(attribute.name, attribute.value);
    });
    placed.replaceWith(gameCanvas);
    canvas = gameCanvas;
    loading = document.getElementById('loading');
    bar = loading.querySelector('.bar');
    fill = loading.querySelector('.fill');
    loadingState = loading.querySelector('.state');
    document.documentElement.lang = pageLanguage;
    canvas.setAttribute('aria-label', words.canvasLabel);
    document.getElementById('canvas-about').textContent = words.canvasAbout;
    bar.setAttribute('aria-label', words.loadingLabel);
    loadingState.textContent = words.loading;
    message = document.getElementById('message');
    notice = document.getElementById('notice');
    live = document.getElementById('live');
    controlsLayer = document.getElementById('controls');
    probe = document.getElementById('safe-probe');
    Module.canvas = canvas;
    // The canvas opens no long-press menu either.
    canvas.addEventListener('contextmenu', function (event) {
      event.preventDefault();
    });
    if (webGl2) {
      showProgress();
      afterFirstPaint(loadGame);
    } else {
      stopLoading(words.noWebGl);
    }
  });

  // --- The page never scrolls, selects or opens a long-press menu, and its gestures are the game's -
  // The viewport allows zoom (for those who need it elsewhere), but a pinch over the game zooms the
  // island: touch-action in page.css, and these for the browsers that go by events.
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (type) {
    document.addEventListener(
      type,
      function (event) {
        if (event.target !== textBox) event.preventDefault();
      },
      { passive: false },
    );
  });
  document.addEventListener(
    'touchmove',
    function (event) {
      if (event.touches.length > 1 || event.target !== textBox) event.preventDefault();
    },
    { passive: false },
  );

  // --- Sound: browsers start it only from a touch, click or key ------------------------------------
  function unlockAudio() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running') context.resume();
    if (context && context.state === 'running') {
      ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
        document.removeEventListener(type, unlockAudio, true);
      });
    }
  }
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, unlockAudio, true);
  });

  // --- Back gesture: closes the game's topmost window instead of leaving ----------------------------
  // One history entry of our own stays on top; going back from it asks the game, which closes a
  // window (the entry is put back) or has none open (then the page is left as usual).
  history.replaceState({ skylift: 'base' }, '');
  history.pushState({ skylift: 'game' }, '');
  window.addEventListener('popstate', function () {
    var closed = Module._skylift_page_back ? Module._skylift_page_back() : 0;
    if (closed) {
      history.pushState({ skylift: 'game' }, '');
    } else {
      history.back();
    }
  });

  // --- The saved city reaches IndexedDB also when the page goes away -------------------------------
  function persist() {
    // The game first writes what it was asked to save (its frames stop while the page is hidden).
    if (Module._skylift_page_hidden) Module._skylift_page_hidden();
    if (Module.skyliftSync) Module.skyliftSync();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);

  // --- Installable and offline ----------------------------------------------------------------------
  // Once the game draws, so that the worker's copy of the files takes them from the browser's cache
  // rather than downloading them a second time beside the page.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      log('E No offline copy: ' + error);
    });
  }

  // --- The test bridge -----------------------------------------------------------------------------
  if (testing) {
    // The game stopped with an error of the page's: a script that was playing gets it as its end
    // rather than waiting forever.
    window.addEventListener('error', function (event) {
      var run = pendingRun;
      pendingRun = null;
      if (run)
        run.reject(new Error('the page failed while a script played: ' + (event.message || event.error)));
    });
    window.skylift = {
      // Resolves with the time of the first frame (ms since navigation).
      ready: firstFrameSeen,
      // Plays a script of the headless runner's language; resolves to {output, status}.
      run: function (script) {
        return firstFrameSeen.then(function () {
          return new Promise(function (resolve, reject) {
            if (pendingRun) return reject(new Error('a script is already playing'));
            pendingRun = { resolve: resolve, reject: reject };
            if (Module.ccall('skylift_page_run', 'number', ['string'], [String(script)]) !== 0) {
              pendingRun = null;
              reject(new Error('no game runs in this page'));
            }
          });
        });
      },
      // Where a UI element ("BuildingButton_0") or a grid cell ("cell 2 3") is, in CSS pixels of the
      // page, or null when it is not shown.
      locate: function (what) {
        var xy = Module._malloc(8);
        try {
          if (!Module.ccall('skylift_page_locate', 'number', ['string', 'number'], [String(what), xy]))
            return null;
          var ratio = page.pixelRatio();
          return {
            x: Module.HEAPF32[xy >> 2] / ratio,
            y: (canvas.height - Module.HEAPF32[(xy >> 2) + 1]) / ratio,
          };
        } finally {
          Module._free(xy);
        }
      },
      state: function () {
        return JSON.parse(Module.ccall('skylift_page_state', 'string', [], []));
      },
      // Resolves to whether the storage works, once every save so far is in IndexedDB.
      synced: function () {
        return Module.skyliftSynced ? Module.skyliftSynced() : Promise.resolve(false);
      },
      // Resolves to whether the storage works, once every file replaced so far is in IndexedDB.
      stored: function () {
        return Module.skyliftStored ? Module.skyliftStored() : Promise.resolve(false);
      },
      storage: function () {
        return { ok: storageOk, copies: Module.skyliftSyncs || 0 };
      },
      // The game's log lines so far (the last few thousand).
      log: function () {
        return logLines.slice();
      },
      firstFrameMs: function () {
        return firstFrame;
      },
      // Frames drawn so far (a still frame the game keeps on screen is not drawn again).
      framesDrawn: function () {
        return framesDrawn;
      },
    };
  }
})();

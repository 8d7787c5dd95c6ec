// The browser's floor: the page's canvas sized as the game sizes its own (the device's pixel ratio,
// at most 2), a WebGL2 context with the game's attributes, and one full-screen quad lit as the game
// lights its ground (sun through a shadow-map lookup, sky and ground ambient), the same work as the
// native floor. Whatever the game draws beyond that is its own cost.
//
// The address says how it runs: ?frames=N (600) frames after the first, each waited for as the game's
// frame report waits for its own, by reading one pixel (a browser's finish() only flushes, so it
// would time nothing but the calls); &pace=free (the default) starts each frame as soon as the last
// one is drawn, as the game's frame report does, &pace=raf by the page's animation frames (which
// hold any page to the display's rate). window.floor holds the figures: firstFrameMs (navigation to
// the first frame drawn), then once the frames have run a FRAMES line of the game's own form, and its
// numbers.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var frames = Number(params.get('frames') || 600);
  var pace = params.get('pace') || 'free';
  var pixel = new Uint8Array(4);
  var floor = (window.floor = { firstFrameMs: null, line: null, error: null });

  var vertex = [
    '#version 300 es',
    'precision highp float;',
    'in vec3 aPosition;',
    'out vec3 vNormal;',
    'out vec4 vShadow;',
    'void main() {',
    '  vNormal = vec3(0.3, 0.9, 0.3);',
    '  vShadow = vec4(aPosition.xy * 0.5 + 0.5, 0.5, 1.0);',
    '  gl_Position = vec4(aPosition, 1.0);',
    '}',
  ].join('\n');
  var fragment = [
    '#version 300 es',
    'precision highp float;',
    'precision highp sampler2DShadow;',
    'in vec3 vNormal;',
    'in vec4 vShadow;',
    'uniform sampler2DShadow uShadowMap;',
    'uniform vec3 uLightDirection;',
    'out vec4 fragColor;',
    'void main() {',
    '  vec3 n = normalize(vNormal);',
    '  float diffuse = max(dot(n, -uLightDirection), 0.0);',
    '  float light = texture(uShadowMap, vShadow.xyz / vShadow.w);',
    '  vec3 ambient = mix(vec3(0.25, 0.24, 0.22), vec3(0.4, 0.4, 0.45), 0.5 + 0.5 * n.y);',
    '  fragColor = vec4(vec3(0.5, 0.7, 0.4) * (ambient + vec3(0.9, 0.88, 0.82) * diffuse * light), 1.0);',
    '}',
  ].join('\n');

  function compile(gl, type, source) {
    var shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
    return shader;
  }

  function setUp() {
    var canvas = document.getElementById('canvas');
    var ratio = Math.min(window.devicePixelRatio || 1, 2);
    canvas.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    canvas.height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    // What the game's window asks for: a depth buffer, no alpha, stencil or multisampling.
    var gl = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: false, antialias: false });
    if (!gl) throw new Error('no WebGL2');
    var program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertex));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragment));
    gl.bindAttribLocation(program, 0, 'aPosition');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);

    var corners = new Float32Array([-1, -1, 0.5, 1, -1, 0.5, -1, 1, 0.5, -1, 1, 0.5, 1, -1, 0.5, 1, 1, 0.5]);
    gl.bindVertexArray(gl.createVertexArray());
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, corners, gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 0, 0);

    // A cleared depth map the quad is lit through, as the game's ground is.
    var size = 1024;
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(
      gl.TEXTURE_2D,
      0,
      gl.DEPTH_COMPONENT24,
      size,
      size,
      0,
      gl.DEPTH_COMPONENT,
      gl.UNSIGNED_INT,
      null,
    );
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_COMPARE_MODE, gl.COMPARE_REF_TO_TEXTURE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_COMPARE_FUNC, gl.LEQUAL);
    gl.uniform1i(gl.getUniformLocation(program, 'uShadowMap'), 0);
    gl.uniform3f(gl.getUniformLocation(program, 'uLightDirection'), -0.35, -0.85, -0.4);
    gl.enable(gl.DEPTH_TEST);
    return gl;
  }

  function draw(gl) {
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.clearColor(0.5, 0.7, 0.9, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLES, 0, 6);
  }

  // Nearest rank, as the game's report takes its percentiles.
  function percentile(values, p) {
    if (!values.length) return 0;
    var sorted = values.slice().sort(function (a, b) {
      return a - b;
    });
    var rank = Math.ceil((p / 100) * sorted.length);
    return sorted[Math.min(sorted.length, Math.max(1, rank)) - 1];
  }

  // The next frame: after the page's animation frame, or as soon as the page's other work allows
  // (a message to itself, which unlike a timer has no minimum delay).
  var channel = new MessageChannel();
  var queued = null;
  channel.port1.onmessage = function () {
    queued();
  };
  function next(step) {
    if (pace === 'raf') {
      requestAnimationFrame(function () {
        step();
      });
    } else {
      queued = step;
      channel.port2.postMessage(0);
    }
  }

  function run(gl) {
    var wall = [];
    var last = performance.now();
    var start = last;
    function frame() {
      var began = performance.now();
      draw(gl);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      var now = performance.now();
      wall.push(now - began);
      last = now;
      if (wall.length < frames) return next(frame);
      var seconds = (last - start) / 1000;
      floor.frames = wall.length;
      floor.fps = wall.length / seconds;
      floor.wallP50Ms = percentile(wall, 50);
      floor.wallP99Ms = percentile(wall, 99);
      floor.line =
        'FRAMES n=' +
        floor.frames +
        ' fps=' +
        floor.fps.toFixed(1) +
        ' wall_p50_ms=' +
        floor.wallP50Ms.toFixed(3) +
        ' wall_p99_ms=' +
        floor.wallP99Ms.toFixed(3) +
        ' first_frame_ms=' +
        floor.firstFrameMs.toFixed(1) +
        ' wall_max_ms=' +
        percentile(wall, 100).toFixed(3);
      console.log(floor.line);
    }
    next(frame);
  }

  try {
    var gl = setUp();
    // The first frame counts as the game's does: once its drawing is handed to the browser.
    draw(gl);
    floor.firstFrameMs = performance.now();
    if (frames > 0) run(gl);
  } catch (e) {
    floor.error = String(e && e.message ? e.message : e);
    console.log('E floor: ' + floor.error);
  }
})();

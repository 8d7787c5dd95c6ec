// The lint of the project's JavaScript: the page and its glue (web/), the browser tests (tests/web),
// the browser benchmark (bench/) and the local server (scripts/). Formatting is prettier's.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build/**', 'node_modules/**'] },
  js.configs.recommended,
  {
    files: ['web/page.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
  },
  {
    files: ['web/sw.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.serviceworker } },
  },
  {
    // Pasted into the game's module by emscripten: its names are in scope there.
    files: ['web/library.js', 'web/pre.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        Module: 'writable',
        FS: 'readonly',
        IDBFS: 'readonly',
        HEAPF32: 'readonly',
        HEAP32: 'readonly',
        HEAPU8: 'readonly',
        UTF8ToString: 'readonly',
        stringToUTF8: 'readonly',
        lengthBytesUTF8: 'readonly',
        mergeInto: 'readonly',
        LibraryManager: 'readonly',
        addRunDependency: 'readonly',
        removeRunDependency: 'readonly',
        allocateUTF8: 'readonly',
        _malloc: 'readonly',
        _free: 'readonly',
        ENV: 'readonly',
        EGL: 'readonly',
      },
    },
  },
  {
    files: ['bench/web/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
  },
  {
    // Node programs that also hand functions to the page, where the game's Module is in scope.
    files: ['**/*.mjs'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser, Module: 'readonly' },
    },
  },
  { files: ['eslint.config.js'], languageOptions: { sourceType: 'module' } },
];

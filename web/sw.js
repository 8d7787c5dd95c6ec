// The offline copy of the game. scripts/web-site.mjs writes the build's version and its files into
// this file, so that every build has a worker of its own, and its own cache, filled whole at install
// or not at all.
// - The game's files carry their content's hash in their names: a name always means the same bytes,
//   so they come from the cache and never from the network once cached.
// - The page itself (the one file that names the others) is asked of the network first, for a short
//   time: a network that connects but never answers gets the cached page after PAGE_WAIT_MS. A page
//   of a newer build names files that the cache does not hold, and they come from the network; the
//   worker of that build then takes them from the browser's cache into a cache of its own, and the
//   old cache goes.
'use strict';
var VERSION = '{{VERSION}}';
// The files of the page, as the page names them, and whether each name carries its hash.
var FILES = [/*{{FILES}}*/];
var CACHE = 'skylift-' + VERSION;
var PAGE_WAIT_MS = 3000;

function hashed(file) {
  return file.hashed;
}

// Under the worker's own scope: './', 'page.1a2b3c4d5e.js'.
function nameOf(url) {
  var scope = self.registration.scope;
  var href = url.split('#')[0].split('?')[0];
  if (href.indexOf(scope) !== 0) return null;
  return href.slice(scope.length) || './';
}

var HASHED_NAMES = FILES.filter(hashed).map(function (file) {
  return file.name;
});

self.addEventListener('install', function (event) {
  // The files the page has just loaded are in the browser's cache: a hashed one is taken from there
  // as it is, the page asked again (a 304 when it is the same) so that the copy is the current one.
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return Promise.all(
        FILES.map(function (file) {
          var request = new Request(file.name, { cache: file.hashed ? 'force-cache' : 'no-cache' });
          return fetch(request).then(function (response) {
            if (!response.ok) throw new Error(file.name + ': ' + response.status);
            return cache.put(file.name, response);
          });
        }),
      )
        .then(function () {
          return self.skipWaiting();
        })
        .catch(function (error) {
          // Half a copy is no copy: the worker before this one keeps serving its own.
          return caches.delete(CACHE).then(function () {
            throw error;
          });
        });
    }),
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches
      .keys()
      .then(function (names) {
        return Promise.all(
          names
            .filter(function (name) {
              return name.indexOf('skylift-') === 0 && name !== CACHE;
            })
            .map(function (name) {
              return caches.delete(name);
            }),
        );
      })
      .then(function () {
        return self.clients.claim();
      }),
  );
});

function cached(name) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(name);
  });
}

// The network's answer, or a failure once `ms` have passed without one.
function timed(request, ms) {
  return new Promise(function (resolve, reject) {
    var timer = setTimeout(function () {
      reject(new Error('no answer in ' + ms + ' ms'));
    }, ms);
    fetch(request).then(
      function (response) {
        clearTimeout(timer);
        resolve(response);
      },
      function (error) {
        clearTimeout(timer);
        reject(error);
      },
    );
  });
}

// The network for a short time, then the cached copy; the network's own failure when there is none.
function networkFirst(request, name) {
  return timed(request, PAGE_WAIT_MS).then(
    function (response) {
      if (response.ok) return response;
      return cached(name).then(function (copy) {
        return copy || response;
      });
    },
    function (error) {
      return cached(name).then(function (copy) {
        if (copy) return copy;
        throw error;
      });
    },
  );
}

function cacheFirst(request, name) {
  return cached(name).then(function (copy) {
    return copy || fetch(request);
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var name = nameOf(request.url);
  if (name === null) return;
  if (request.mode === 'navigate' || name === 'index.html') {
    event.respondWith(networkFirst(request, './'));
  } else if (HASHED_NAMES.indexOf(name) >= 0) {
    event.respondWith(cacheFirst(request, name));
  } else {
    event.respondWith(networkFirst(request, name));
  }
});

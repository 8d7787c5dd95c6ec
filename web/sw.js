// The offline copy of the game. The build writes the list of the game's files and a version that
// changes with them (scripts/web-cache-list). Each request goes to the network first, so an online
// player always gets the current build whole; without a network the cached copy answers.
'use strict';
var VERSION = '__SKYLIFT_VERSION__';
var FILES = [/*__SKYLIFT_FILES__*/];
var CACHE = 'skylift-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches
      .open(CACHE)
      .then(function (cache) {
        return cache.addAll(FILES);
      })
      .then(function () {
        return self.skipWaiting();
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

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then(function (response) {
        if (response.ok) {
          var copy = response.clone();
          caches.open(CACHE).then(function (cache) {
            cache.put(request, copy);
          });
        }
        return response;
      })
      .catch(function () {
        // The page's address may carry a query (?test): the cached page is the same page.
        return caches
          .open(CACHE)
          .then(function (cache) {
            return cache.match(request, { ignoreSearch: true });
          })
          .then(function (cached) {
            return cached || Response.error();
          });
      }),
  );
});

// Standard input and output of the module, handed to the page: every byte
// written goes to Module.ratmatWrite as it is written, and a read waits
// (through Asyncify) for Module.ratmatRead, which resolves with the bytes the
// terminal has ready, at most the given number; none at the end of input.
mergeInto(LibraryManager.library, {
  // One event of the typeset view (web/events.hpp), as UTF-8 at ptr.
  ratmat_event__sig: 'vii',
  ratmat_event: function(ptr, len) {
    if (Module['ratmatEvent']) Module['ratmatEvent'](UTF8ToString(ptr, len));
  },

  fd_write__sig: 'iiiii',
  fd_write: function(fd, iov, iovcnt, pnum) {
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2];
      var len = HEAPU32[(iov + i * 8 + 4) >> 2];
      if (len > 0) Module['ratmatWrite'](fd, HEAPU8.slice(ptr, ptr + len));
      written += len;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },

  fd_read__deps: ['$Asyncify'],
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    return Asyncify.handleSleep(function(wakeUp) {
      var room = 0;
      for (var i = 0; i < iovcnt; i++) room += HEAPU32[(iov + i * 8 + 4) >> 2];
      Module['ratmatRead'](room).then(function(bytes) {
        var done = 0;
        for (var i = 0; i < iovcnt && done < bytes.length; i++) {
          var ptr = HEAPU32[(iov + i * 8) >> 2];
          var len = HEAPU32[(iov + i * 8 + 4) >> 2];
          var part = bytes.subarray(done, done + len);
          HEAPU8.set(part, ptr);
          done += part.length;
        }
        HEAPU32[pnum >> 2] = done;
        wakeUp(0);
      });
    });
  },
});

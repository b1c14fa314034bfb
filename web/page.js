// The page: the list of the programs, the form, and the terminal in which a
// program runs. Each run is a fresh instance of the module, so that nothing
// of one run (the generator, pending input, an exit) reaches the next.
(function () {
  'use strict';

  // The run as scripts see it: everything written to standard output and to
  // standard error so far, what the run is doing ("idle", "running",
  // "waiting" for a key, "ended"), its exit status once ended, and the
  // programs as the page lists them.
  var api = window.ratmat = {
    output: '',
    errors: '',
    state: 'idle',
    status: null,
    programs: [],
    firstScreen: null,  // performance.now() when a program first waited for a key
  };

  var wasm = fetch('ratmat.wasm')
    .then(function (r) {
      if (!r.ok) throw new Error('ratmat.wasm: ' + r.status);
      return r.arrayBuffer();
    })
    .then(function (bytes) { return WebAssembly.compile(bytes); });

  function instance(hooks) {
    hooks.instantiateWasm = function (imports, receive) {
      wasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (i) { receive(i, module); });
      }).catch(fault);
      return {};
    };
    hooks.print = hooks.printErr = function () {};
    return ratmatModule(hooks);
  }

  var $ = function (id) { return document.getElementById(id); };
  var statusLine = $('status');

  function say(text, extra) {
    statusLine.textContent = text;
    if (extra) statusLine.appendChild(extra);
  }

  function fault(e) {
    api.state = 'ended';
    say('The page failed: ' + (e && e.message ? e.message : e));
    throw e;
  }

  var term = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    screenReaderMode: true,
    scrollback: 2000,
    fontSize: 15,
  });
  term.open($('terminal'));

  // The terminal's line discipline, as a console's ordinary mode: typed
  // characters echo, Backspace takes back the last one of the line, Return
  // hands the line and its newline over; Ctrl-D hands over the line without
  // one, or ends the input when the line is empty. What is handed over waits
  // in `ready` until the program reads it.
  var encoder = new TextEncoder();
  var tty = { line: [], ready: [], reader: null };

  function echo(text) { term.write(text); }

  function handover(bytes) {
    for (var i = 0; i < bytes.length; i++) tty.ready.push(bytes[i]);
  }

  function key(data) {
    if (api.state !== 'running' && api.state !== 'waiting') return;
    if (data.charAt(0) === '\x1b') return;  // cursor and function keys
    for (var c of data) {
      if (c === '\r' || c === '\n') {
        echo('\r\n');
        handover(encoder.encode(tty.line.join('') + '\n'));
        tty.line = [];
      } else if (c === '\x7f' || c === '\b') {
        if (tty.line.length > 0) {
          tty.line.pop();
          echo('\b \b');
        }
      } else if (c === '\x04') {
        if (tty.line.length > 0) handover(encoder.encode(tty.line.join('')));
        else tty.ready.push(null);
        tty.line = [];
      } else if (c >= ' ' || c === '\t') {
        tty.line.push(c);
        echo(c);
      }
    }
    deliver();
  }

  // Answers a waiting read with at most one line of what is ready (as a
  // terminal does), or with nothing at the end of the input.
  function deliver() {
    var reader = tty.reader;
    if (reader === null || tty.ready.length === 0) return;
    tty.reader = null;
    var n = 0;
    if (tty.ready[0] === null) {
      tty.ready.shift();
    } else {
      while (n < reader.room && n < tty.ready.length && tty.ready[n] !== null) {
        if (tty.ready[n++] === 10) break;
      }
    }
    var bytes = new Uint8Array(tty.ready.splice(0, n));
    if (api.state === 'waiting') api.state = 'running';
    reader.resolve(bytes);
  }

  term.onData(key);
  $('key-return').addEventListener('click', function () { key('\r'); });
  $('key-x').addEventListener('click', function () { key('X\r'); });

  // The list of the programs, by identity, from the descriptions in the module.
  var form = $('form');
  var byName = {};

  function listPrograms(m) {
    var table = $('programs');
    var rows = {};
    for (var i = 0; i < m._ratmat_programs(); i++) {
      var p = {
        name: m.UTF8ToString(m._ratmat_name(i)),
        statement: m.UTF8ToString(m._ratmat_statement(i)),
        entries: m._ratmat_whole(i) ? 'whole-number entries' : 'fraction entries',
        operands: m.UTF8ToString(m._ratmat_operands(i)),
        low: m._ratmat_low(i),
        high: m._ratmat_high(i),
      };
      p.whatis = p.name + ' - ' + p.statement + ', ' + p.entries;
      api.programs.push(p);
      byName[p.name] = p;
      var row = rows[p.statement];
      if (!row) {
        row = rows[p.statement] = table.insertRow();
        var cell = row.insertCell();
        cell.className = 'identity';
        cell.textContent = p.statement;
      }
      var label = document.createElement('label');
      label.title = p.whatis;
      var radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'program';
      radio.value = p.name;
      radio.setAttribute('aria-label', p.whatis);
      radio.addEventListener('change', showOperands);
      var name = document.createElement('code');
      name.textContent = p.name;
      label.append(radio, ' ', name, ' ', p.entries);
      row.insertCell().appendChild(label);
    }
  }

  function chosen() { return form.elements.program.value; }

  function showOperands() {
    var p = byName[chosen()];
    $('operands').textContent = !p ? '' : p.operands === 'N'
      ? '(N, ' + p.low + ' to ' + p.high + ')'
      : '(ROWS COLUMNS, ' + p.low + ' to ' + p.high + ' each)';
  }

  // The link that repeats a run: program, size arguments, seed.
  function link(name, args, seed) {
    var q = new URLSearchParams();
    q.set('program', name);
    if (args !== '') q.set('args', args);
    q.set('seed', seed);
    return location.pathname + '?' + q.toString();
  }

  var runs = 0;

  // Runs the program as its command line would with these words: the size
  // arguments as typed, and --seed with the seed as given (without one, the
  // clock's seconds, which is how the program seeds itself).
  function run(name, args, seed) {
    var p = byName[name];
    if (!p) {
      api.state = 'idle';
      say('There is no program named "' + name + '".');
      return;
    }
    if (seed === null) seed = String(Math.floor(Date.now() / 1000));
    history.replaceState(null, '', link(name, args, seed));
    var words = [name, '--seed=' + seed].concat(args.split(/\s+/).filter(Boolean));

    // Keys typed while the page opens are the first run's type-ahead; a new
    // run starts on a clear terminal with no input pending.
    var id = ++runs;
    if (id > 1) {
      tty.line = [];
      tty.ready = [];
      term.reset();
    }
    tty.reader = null;
    var decoder = new TextDecoder();
    var errors = new TextDecoder();
    api.output = '';
    api.errors = '';
    api.status = null;
    api.state = 'running';
    term.focus();
    say(name + ' is running.');

    instance({
      ratmatWrite: function (fd, bytes) {
        if (id !== runs) return;
        if (fd === 1) api.output += decoder.decode(bytes, { stream: true });
        else api.errors += errors.decode(bytes, { stream: true });
        term.write(bytes);
      },
      ratmatRead: function (room) {
        return new Promise(function (resolve) {
          if (id !== runs) return;
          tty.reader = { room: room, resolve: resolve };
          deliver();
          if (tty.reader !== null) {
            api.state = 'waiting';
            if (api.firstScreen === null) api.firstScreen = performance.now();
          }
        });
      },
    }).then(function (m) {
      var argv = m._malloc(4 * words.length);
      words.forEach(function (w, i) {
        var size = m.lengthBytesUTF8(w) + 1;
        var s = m._malloc(size);
        m.stringToUTF8(w, s, size);
        m.HEAPU32[(argv >> 2) + i] = s;
      });
      return m.ccall('ratmat_run', 'number', ['number', 'number'], [words.length, argv], { async: true });
    }).catch(function (e) {
      // exit(): the failure path ends the program with its status.
      if (e && e.name === 'ExitStatus') return e.status;
      throw e;
    }).then(function (status) {
      if (id !== runs) return;
      api.status = status;
      api.state = 'ended';
      var again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Run again';
      again.addEventListener('click', function () { form.requestSubmit(); });
      say(name + ' ended with exit status ' + status + '. ', again);
    }).catch(fault);
  }

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    var seed = $('seed').value;
    if (chosen() === '') say('Choose a program first.');
    else run(chosen(), $('args').value, seed === '' ? null : seed);
  });

  // A link with a program runs it as soon as the module is ready.
  var query = new URLSearchParams(location.search);
  if (query.get('program') !== null) {
    api.state = 'running';
    term.focus();
  }

  instance({}).then(function (m) {
    listPrograms(m);
    var q = query;
    var name = q.get('program');
    if (name === null) {
      say('Choose a program and press Run.');
      return;
    }
    var args = q.get('args') || '';
    var seed = q.get('seed');
    if (byName[name]) form.elements.program.value = name;
    $('args').value = args;
    $('seed').value = seed === null ? '' : seed;
    showOperands();
    run(name, args, seed);
  }).catch(fault);
})();

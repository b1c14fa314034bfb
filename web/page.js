// The page: the list of the programs, the form, and the terminal in which a
// program runs. Each run is a fresh instance of the module, so that nothing
// of one run (the generator, pending input, an exit) reaches the next.
(function () {
  'use strict';

  // The run as scripts see it: everything written to standard output and to
  // standard error so far, what the run is doing ("idle", "running",
  // "waiting" for a key, "ended"), its exit status once ended, the programs
  // as the page lists them, and the terminal's font size in px.
  var api = window.ratmat = {
    output: '',
    errors: '',
    events: [],  // the run's screens as events, in order (web/events.hpp)
    state: 'idle',
    status: null,
    programs: [],
    firstScreen: null,  // performance.now() when a program first waited for a key
    fontSize: null,
  };

  var stopPrompt = "\n Press 'X' Return to stop\n";

  // The module's bytes: inside the page when it is one file, else beside it.
  function moduleBytes() {
    var inline = document.getElementById('ratmat-wasm');
    if (inline === null) {
      return fetch('ratmat.wasm').then(function (r) {
        if (!r.ok) throw new Error('ratmat.wasm: ' + r.status);
        return r.arrayBuffer();
      }, function (e) {
        if (location.protocol !== 'file:') throw e;
        throw new Error('this browser does not let a page opened from a file load ratmat.wasm. ' +
          'Open ratmat.html instead: the same page in one file.');
      });
    }
    var text = atob(inline.textContent.trim());
    inline.remove();
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return Promise.resolve(bytes);
  }
  var wasm = moduleBytes().then(function (bytes) { return WebAssembly.compile(bytes); });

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

  // What the run is doing; the Return and X Return buttons work while it runs.
  function to(state) {
    api.state = state;
    $('key-return').disabled = $('key-x').disabled = state !== 'running' && state !== 'waiting';
    offerHandouts();
  }
  var statusLine = $('status');

  // The status line under the terminal: a sentence or two, and buttons.
  function say(text) {
    statusLine.textContent = text;
    for (var i = 1; i < arguments.length; i++) {
      statusLine.append(' ');
      statusLine.appendChild(arguments[i]);
    }
  }

  function button(text, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.addEventListener('click', action);
    return b;
  }

  function fault(e) {
    to('ended');
    say('The page failed: ' + (e && e.message ? e.message : e));
    throw e;
  }

  // --- the terminal ------------------------------------------------------------

  var term = new Terminal({
    cols: 80,
    rows: 25,  // the tallest screen of any program, its last line and the cursor's
    convertEol: true,
    scrollback: 2000,
    fontSize: 15,
  });
  term.open($('terminal'));
  // Tab and Shift+Tab move the focus, as everywhere else on the page.
  term.attachCustomKeyEventHandler(function (e) { return e.key !== 'Tab'; });

  // The screen as text for screen readers, at each pause: each line as shown
  // (a wrapped line joined again), runs of blanks collapsed, blank lines left
  // out; a line that ends in ':' is a matrix's label, a heading.
  var screenText = $('screen');
  function showScreen() {
    term.write('', function () {
      var b = term.buffer.active;
      var lines = [];
      for (var y = b.baseY; y < b.baseY + term.rows; y++) {
        var line = b.getLine(y);
        if (!line) continue;
        var text = line.translateToString();
        if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
        else lines.push(text);
      }
      screenText.replaceChildren.apply(screenText, lines
        .map(function (l) { return l.replace(/\s+/g, ' ').trim(); })
        .filter(function (l) { return l !== ''; })
        .map(function (l) {
          var e = document.createElement(/:$/.test(l) ? 'h2' : 'p');
          e.textContent = l;
          return e;
        }));
    });
  }

  // --- the layout --------------------------------------------------------------

  // The font is as large as lets the terminal's 80 columns and its rows fit
  // the window beside the bar and the keys (in presentation mode, the whole
  // window), or the size the reader chose, where that is smaller; never
  // below minFont, where the terminal scrolls sideways instead.
  var minFont = 7;
  var bar = $('bar');
  var stage = $('stage');
  var under = $('under');
  var box = $('terminal');
  var presenting = false;
  var fitFont = null;  // the largest font that fits

  var store = null;
  try {
    store = window.localStorage;
  } catch (e) { /* no storage: the choice lasts as long as the page */ }
  var chosenFont = Number(store && store.getItem('ratmat.fontSize')) || null;

  function setFont(size) {
    if (term.options.fontSize !== size) term.options.fontSize = size;
  }

  function fit() {
    var px = function (e) {
      var style = getComputedStyle(e);
      var sum = 0;
      for (var i = 1; i < arguments.length; i++) sum += parseFloat(style[arguments[i]]) || 0;
      return sum;
    };
    var width = stage.clientWidth - px(stage, 'paddingLeft', 'paddingRight') -
      px(box, 'paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth');
    var height = innerHeight - px(box, 'paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth') -
      (presenting ? 0 : bar.offsetHeight + under.offsetHeight);
    var t = term.element.querySelector('.xterm-screen');
    if (t.offsetWidth === 0 || width <= 0 || height <= 0) return;  // not shown
    var size = term.options.fontSize;
    var fits = function () { return t.offsetWidth <= width && t.offsetHeight <= height; };
    // Rows are whole device pixels high, so the size only nears the
    // proportional one: scale, then step down until it fits, or up while
    // the next step still fits.
    size = Math.max(minFont, Math.floor(4 * size * Math.min(width / t.offsetWidth, height / t.offsetHeight)) / 4);
    setFont(size);
    while (size > minFont && !fits()) setFont(size = Math.max(minFont, size - 0.25));
    while (fits()) {
      setFont(size + 0.25);
      if (!fits()) break;
      size += 0.25;
    }
    setFont(size);
    fitFont = size;
    if (!presenting && chosenFont !== null && chosenFont < size) setFont(size = Math.max(minFont, chosenFont));
    api.fontSize = size;
    $('smaller').disabled = size <= minFont;
    $('larger').disabled = size >= fitFont;
  }

  var fitting = false;
  function refit() {
    if (fitting) return;
    fitting = true;
    requestAnimationFrame(function () {
      fitting = false;
      fit();
    });
  }
  new ResizeObserver(refit).observe(stage);
  new ResizeObserver(refit).observe(bar);
  new ResizeObserver(refit).observe(under);
  window.addEventListener('resize', refit);
  // A new scale (another screen, a zoom) rounds the rows anew.
  (function watchScale() {
    matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', function () {
      refit();
      watchScale();
    }, { once: true });
  })();

  function chooseFont(size) {
    chosenFont = size === null ? null : Math.round(2 * size) / 2;
    try {
      if (chosenFont === null) store.removeItem('ratmat.fontSize');
      else store.setItem('ratmat.fontSize', String(chosenFont));
    } catch (e) { /* kept for this page only */ }
    fit();
  }
  $('smaller').addEventListener('click', function () {
    chooseFont(Math.max(minFont, api.fontSize / 1.15));
  });
  $('larger').addEventListener('click', function () {
    var size = api.fontSize * 1.15;
    chooseFont(size >= fitFont ? null : size);
  });

  // Presentation: the terminal alone, full screen where the browser allows
  // it; Escape, or leaving full screen, ends it.
  function present(on, fullScreen) {
    presenting = on;
    document.body.classList.toggle('present', on);
    $('present').setAttribute('aria-pressed', String(on));
    if (on && fullScreen && document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () {});
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(function () {});
    if (current !== null) showLink();
    fit();
    term.focus();
  }
  $('present').addEventListener('click', function () { present(!presenting, true); });
  document.addEventListener('fullscreenchange', function () {
    if (document.fullscreenElement === null && presenting) present(false);
  });
  window.addEventListener('keydown', function (e) {
    if (presenting && e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      present(false);
    }
  }, true);

  // The list of the programs folds away while a demonstration runs.
  var chooser = $('chooser');
  function unfold(open) {
    chooser.hidden = !open;
    $('choose').setAttribute('aria-expanded', String(open));
  }
  $('choose').addEventListener('click', function () {
    unfold(chooser.hidden);
    if (!chooser.hidden) (chooser.querySelector('input[name=program]:checked') || chooser.querySelector('input')).focus();
  });

  // --- the keyboard ------------------------------------------------------------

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
    if (api.state === 'waiting') {
      to('running');
      say(running + ' is running.');
    }
    reader.resolve(bytes);
  }

  term.onData(key);
  $('key-return').addEventListener('click', function () { key('\r'); });
  $('key-x').addEventListener('click', function () { key('X\r'); });

  // --- the programs ------------------------------------------------------------

  // The list of the programs, by identity, from the descriptions in the module.
  var form = chooser;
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
        inputs: [],  // the input matrices as --matrix names them
        scalar: m._ratmat_scalar(i) === 1,
        whole: m._ratmat_whole(i) === 1,
      };
      for (var j = 0; j < m._ratmat_inputs(i); j++) p.inputs.push(m.UTF8ToString(m._ratmat_input(i, j)));
      p.inputs.concat(p.scalar ? ['k'] : []).forEach(valueField);
      p.whatis = p.name + ' - ' + p.statement + ', ' + p.entries;
      api.programs.push(p);
      byName[p.name] = p;
      var row = rows[p.statement];
      if (!row) {
        row = rows[p.statement] = table.tBodies[0].insertRow();
        var cell = row.insertCell();
        cell.className = 'identity';
        cell.textContent = p.statement;
        row.insertCell();
        row.insertCell();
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
      label.append(radio, ' ', name);
      row.cells[m._ratmat_whole(i) ? 1 : 2].appendChild(label);
    }
  }

  function chosen() { return form.elements.program.value; }

  // The fields of the teacher's own values: one for each input matrix any
  // program has, by its name, and k; each program shows its own.
  var fields = {};
  function valueField(name) {
    if (fields[name]) return;
    var label = document.createElement('label');
    var input = document.createElement('input');
    input.type = 'text';
    input.name = 'value-' + name;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.placeholder = 'random';
    label.append(name === 'k' ? 'k ' : 'Matrix ' + name + ' ', input);
    label.hidden = true;
    $('values').appendChild(label);
    fields[name] = input;
  }

  function showOperands() {
    var p = byName[chosen()];
    $('operands').textContent = !p ? '' : p.operands === 'N'
      ? '(N, ' + p.low + ' to ' + p.high + ')'
      : '(ROWS COLUMNS, ' + p.low + ' to ' + p.high + ' each)';
    $('values').hidden = !p;
    if (!p) return;
    for (var name in fields) fields[name].parentNode.hidden = true;
    p.inputs.concat(p.scalar ? ['k'] : []).forEach(function (name) {
      var label = fields[name].parentNode;
      label.hidden = false;
      $('values').appendChild(label);  // in the program's order
    });
    var example = document.createElement('code');
    example.textContent = p.whole ? '1 2; 3 -4' : '1/2 -3; 0 5/4';
    $('values-syntax').replaceChildren('Rows separated by ";", entries by blanks, ' +
      (p.whole ? 'whole numbers' : 'whole numbers or fractions n/d') + ', as in ', example,
      '. Give every matrix, or none to draw them.');
  }

  // The values the fields give to the chosen program: --scalar K, then each
  // --matrix NAME=ROWS in the order of its inputs; an empty field gives none.
  function givenValues() {
    var p = byName[chosen()];
    var values = { scalar: null, matrices: [] };
    if (!p) return values;
    if (p.scalar && fields.k.value.trim() !== '') values.scalar = fields.k.value;
    p.inputs.forEach(function (name) {
      if (fields[name].value.trim() !== '') values.matrices.push(name + '=' + fields[name].value);
    });
    return values;
  }

  // The words of the values on a command line.
  function valueWords(values) {
    return (values.scalar !== null ? ['--scalar=' + values.scalar] : [])
      .concat(values.matrices.map(function (m) { return '--matrix=' + m; }));
  }

  // The demonstration on the screen, and the link that repeats it: program,
  // size arguments, seed, the given values, and presentation mode.
  var current = null;
  var helping = false;  // the terminal shows the program's --help

  function showLink() {
    var q = new URLSearchParams();
    q.set('program', current.name);
    if (current.args !== '') q.set('args', current.args);
    q.set('seed', current.seed);
    if (current.values.scalar !== null) q.set('scalar', current.values.scalar);
    current.values.matrices.forEach(function (m) { q.append('matrix', m); });
    if (presenting) q.set('present', '1');
    try {
      history.replaceState(null, '', location.pathname + '?' + q.toString());
    } catch (e) { /* a browser that keeps a file's address as it is */ }
  }

  var runs = 0;
  var running = '';  // the name of the program of the latest run

  function argWords(args) { return args.split(/\s+/).filter(Boolean); }

  // The words of the demonstration d: the program, --seed, the given values,
  // and `more` (the options of a handout) before the size arguments, which
  // may hold "--".
  function commandWords(d, more) {
    return [d.name, '--seed=' + d.seed].concat(valueWords(d.values), more || [], argWords(d.args));
  }

  // A fresh instance of the module runs the program with these words; the
  // promise holds its exit status.
  function start(words, hooks) {
    return instance(hooks).then(function (m) {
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
    });
  }

  // Runs the program as its command line would with these words: the size
  // arguments as typed, --seed with the seed as given (without one, the
  // clock's seconds, which is how the program seeds itself) and the given
  // values; or, for `help`, the program's --help.
  function run(name, args, seed, help, values) {
    var p = byName[name];
    if (!p) {
      to('idle');
      say('There is no program named "' + name + '".');
      return;
    }
    var words = [name, '--help'];
    helping = help;
    if (!help) {
      if (seed === null) seed = String(Math.floor(Date.now() / 1000));
      current = { name: name, args: args, seed: seed, values: values || { scalar: null, matrices: [] } };
      showLink();
      words = commandWords(current);
      var shown = [name].concat(current.values.scalar !== null ? ['--scalar', current.values.scalar] : [],
        current.values.matrices.map(function (m) { return '--matrix "' + m + '"'; }), argWords(args)).join(' ') +
        ' (seed ' + seed + '): ' + p.statement;
      $('now').textContent = shown;
      $('now').title = shown;
    }
    unfold(false);

    // Keys typed while the page opens are the first run's type-ahead; a new
    // run starts on a clear terminal with no input pending.
    var id = ++runs;
    running = name;
    if (id > 1) {
      tty.line = [];
      tty.ready = [];
      term.reset();
    }
    tty.reader = null;
    var decoder = new TextDecoder();
    var errors = new TextDecoder();
    var errorLine = '';  // standard error goes to the terminal a line at a time
    var tryHelp = "Try '" + name + " --help' for more information.";
    api.output = '';
    api.errors = '';
    api.events = [];
    api.status = null;
    to('running');
    screenText.replaceChildren();
    term.focus();
    say(name + ' is running.');

    // A usage error ends with a hint to type --help; the page's own hint
    // names its Help button instead.
    function showErrors(text, all) {
      errorLine += text;
      var end;
      while ((end = errorLine.indexOf('\n')) >= 0 || (all && errorLine !== '')) {
        var line = end >= 0 ? errorLine.slice(0, end + 1) : errorLine;
        errorLine = errorLine.slice(line.length);
        if (line !== tryHelp + '\n') term.write(line);
      }
    }

    start(words, {
      // The screens as the typeset view receives them (web/events.hpp).
      ratmatEvent: function (text) {
        if (id === runs) api.events.push(JSON.parse(text));
      },
      ratmatWrite: function (fd, bytes) {
        if (id !== runs) return;
        if (fd === 1) {
          api.output += decoder.decode(bytes, { stream: true });
          term.write(bytes);
        } else {
          var text = errors.decode(bytes, { stream: true });
          api.errors += text;
          showErrors(text, false);
        }
      },
      ratmatRead: function (room) {
        return new Promise(function (resolve) {
          if (id !== runs) return;
          tty.reader = { room: room, resolve: resolve };
          deliver();
          if (tty.reader !== null) {
            to('waiting');
            if (api.firstScreen === null) api.firstScreen = performance.now();
            say(api.output.endsWith(stopPrompt) ? 'Waiting for Return, or X Return to stop.' : 'Waiting for Return.');
            showScreen();
          }
        });
      },
    }).then(function (status) {
      if (id !== runs) return;
      showErrors('', true);
      api.status = status;
      to('ended');
      showScreen();
      var again = function () { form.requestSubmit(); };
      if (help) {
        say('The help of ' + name + ': its sizes, options and keys.', button('Run', again));
      } else if (status === 2) {
        say(name + ' did not start: exit status 2. Help shows the sizes and options it takes.',
          button('Help', function () { run(name, '', null, true); }));
      } else if (status === 1 && api.output.includes('The value of pivot is 0.')) {
        var needs = name + ' ended with exit status 1. This matrix needs a row exchange, which the method ' +
          'shown here does not make; ';
        if (current.values.matrices.length > 0) {
          // Given matrices stop there every time: other values, not another run.
          say(needs + 'with the matrices given every run stops here, so change them to see more.',
            button('Change the values', function () {
              unfold(true);
              fields[byName[name].inputs[0]].focus();
            }));
        } else {
          // A fresh draw: the clock's seconds, unless that is this run's seed.
          var fresh = Math.floor(Date.now() / 1000);
          if (String(fresh) === seed) fresh = (fresh + 1) % 4294967296;
          var values = current.values;
          say(needs + 'Run again draws another.', button('Run again', function () {
            $('seed').value = '';
            run(name, args, String(fresh), false, values);
          }));
        }
      } else {
        say(name + ' ended with exit status ' + status + '.', button('Run again', again));
      }
    }).catch(fault);
  }

  // --- handouts ----------------------------------------------------------------

  // The demonstration on the screen as a handout: the same words with
  // --handout=FORMAT and --count, the demonstrations of the run so far (the
  // last is the one on the screen), in a fresh instance that reads nothing.
  var extensions = { text: 'txt', markdown: 'md', latex: 'tex' };
  var types = { text: 'text/plain', markdown: 'text/markdown', latex: 'text/x-tex' };

  // A demonstration is on the screen from the start of a run that is not
  // Help until it ends, and after it ends unless it did not start.
  function handoutReady() {
    return current !== null && !helping && (api.state === 'running' || api.state === 'waiting' ||
      (api.state === 'ended' && api.status !== 2));
  }

  function offerHandouts() {
    var ready = handoutReady();
    Object.keys(extensions).forEach(function (format) {
      var a = $('handout-' + format);
      if (ready) a.setAttribute('href', '#');
      else a.removeAttribute('href');
      a.setAttribute('aria-disabled', String(!ready));
    });
  }

  // Demonstrations begun: one per stop prompt, and one more once the next
  // has written anything; every one of them the same where nothing is drawn.
  function demonstrations() {
    var d = current.values;
    var p = byName[current.name];
    if (d.matrices.length > 0 && (!p.scalar || d.scalar !== null)) return 1;
    var parts = api.output.split(stopPrompt);
    var n = parts.length - 1 + (parts[parts.length - 1] !== '' ? 1 : 0);
    return Math.max(1, Math.min(100, n));
  }

  // The handout's bytes, its exit status and its standard error.
  function handout(format) {
    var words = commandWords(current, ['--handout=' + format, '--count=' + demonstrations()]);
    var chunks = [];
    var errors = '';
    var decoder = new TextDecoder();
    return start(words, {
      ratmatWrite: function (fd, bytes) {
        if (fd === 1) chunks.push(bytes);
        else errors += decoder.decode(bytes, { stream: true });
      },
      ratmatRead: function () { return Promise.resolve(new Uint8Array(0)); },  // the end of input
    }).then(function (status) {
      return { words: words, status: status, errors: errors, bytes: new Blob(chunks, { type: types[format] + ';charset=utf-8' }) };
    });
  }

  var saved = {};  // the last download's address, by format
  Object.keys(extensions).forEach(function (format) {
    $('handout-' + format).addEventListener('click', function (e) {
      e.preventDefault();
      if (!handoutReady()) return;
      // After a click the keys go to the program again, as after its buttons.
      if (e.detail > 0) term.focus();
      var name = current.name + '-seed' + current.seed + '.' + extensions[format];
      handout(format).then(function (h) {
        if ((h.status !== 0 && h.status !== 1) || h.bytes.size === 0) {
          say('The handout could not be made: ' + h.words.join(' ') + ' ended with exit status ' + h.status +
            (h.errors !== '' ? ': ' + h.errors.trim() : '.'));
          return;
        }
        if (saved[format]) URL.revokeObjectURL(saved[format]);
        saved[format] = URL.createObjectURL(h.bytes);
        var a = document.createElement('a');
        a.href = saved[format];
        a.download = name;
        a.hidden = true;
        document.body.appendChild(a);
        a.click();
        a.remove();
      }).catch(function (e) {
        say('The handout could not be made: ' + (e && e.message ? e.message : e));
      });
    });
  });

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    var seed = $('seed').value;
    if (chosen() === '') say('Choose a program first.');
    else run(chosen(), $('args').value, seed === '' ? null : seed, false, givenValues());
  });

  $('help').addEventListener('click', function () {
    var name = current !== null ? current.name : chosen();
    if (name === '') {
      unfold(true);
      say('Choose a program first.');
    } else {
      run(name, '', null, true);
    }
  });

  // A link with a program runs it as soon as the module is ready.
  var query = new URLSearchParams(location.search);
  if (query.get('present') === '1') present(true, false);
  if (query.get('program') !== null) {
    unfold(false);
    to('running');
    term.focus();
  } else {
    to('idle');
  }
  fit();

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
    // The values as the link gives them, each to its field where the program
    // has one; the program itself judges them all.
    var values = { scalar: q.get('scalar'), matrices: q.getAll('matrix') };
    for (var f in fields) fields[f].value = '';
    if (values.scalar !== null && fields.k) fields.k.value = values.scalar;
    values.matrices.forEach(function (m) {
      var at = m.indexOf('=');
      var matrix = at >= 0 ? m.slice(0, at).trim() : '';
      var field = matrix !== 'k' ? fields[matrix] : null;
      if (field) field.value = m.slice(at + 1);
    });
    if (byName[name]) form.elements.program.value = name;
    $('args').value = args;
    $('seed').value = seed === null ? '' : seed;
    showOperands();
    run(name, args, seed, false, values);
  }).catch(fault);
})();

// The page: the chooser, the stage in which a program runs (typeset from its
// screens' events, or in the terminal as the console shows it), the keys and
// the status line. Each run is a fresh instance of the module, so that
// nothing of one run (the generator, pending input, an exit) reaches the next.
(function () {
  'use strict';

  // The run as scripts see it: everything written to standard output and to
  // standard error so far, the screens as events, what the run is doing
  // ("idle", "running", "waiting" for a key, "ended"), its exit status once
  // ended, the programs as the page lists them, the view ("maths" or
  // "console"), the terminal's font size and the typeset view's, in px.
  var api = window.ratmat = {
    output: '',
    errors: '',
    events: [],  // the run's screens as events, in order (web/events.hpp)
    state: 'idle',
    status: null,
    programs: [],
    view: 'maths',
    firstScreen: null,  // performance.now() when a program first waited for a key
    fontSize: null,
    mathsSize: null,
    worksheet: null,  // the words and exit status of the last worksheet made
  };

  var stopPrompt = "\n Press 'X' Return to stop\n";
  var pivotMessage = 'The value of pivot is 0.';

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
  var M = window.ratmatMathML;

  // What the run is doing; the Return and X Return buttons work while it runs.
  function to(state) {
    api.state = state;
    $('key-return').disabled = $('key-x').disabled = state !== 'running' && state !== 'waiting';
    document.body.classList.toggle('ended', state === 'ended');
    offerHandouts();
  }
  var statusLine = $('status');

  // The status line: sentences (text, or maths terms of a sentence), then
  // buttons.
  function say() {
    statusLine.replaceChildren();
    for (var i = 0; i < arguments.length; i++) {
      var part = arguments[i];
      if (i > 0 && part instanceof HTMLElement) statusLine.append(' ');
      statusLine.append(part);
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

  // --- the typeset view ----------------------------------------------------------

  var typeset = ratmatTypeset.create($('maths'));

  // The keys typed so far on the line, shown under the screen, as the
  // terminal echoes them.
  var waitingFor = '';
  function showPrompt() {
    var typed = tty.line.join('');
    typeset.prompt(waitingFor + (typed !== '' ? '  Typed: ' + typed : ''));
  }

  // --- the layout --------------------------------------------------------------

  // The stage takes the window between the bar and the keys (in
  // presentation mode, the whole window). In the console view the font is as
  // large as lets the terminal's 80 columns and its rows fit the stage, or
  // the size the reader chose, where that is smaller; never below minFont,
  // where the terminal scrolls sideways instead. The typeset view scales its
  // own type.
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

  function px(e) {
    var style = getComputedStyle(e);
    var sum = 0;
    for (var i = 1; i < arguments.length; i++) sum += parseFloat(style[arguments[i]]) || 0;
    return sum;
  }

  function fit() {
    if (stage.hidden) return;
    stage.style.height = Math.max(120, innerHeight - (presenting ? 0 : bar.offsetHeight + under.offsetHeight)) + 'px';
    // In presentation the keys float over the stage's foot: the typeset view
    // keeps clear of them.
    $('maths').style.paddingBottom = presenting ? under.offsetHeight + 12 + 'px' : '';
    if (api.view !== 'console') {
      typeset.fit();
      api.mathsSize = typeset.size;
      return;
    }
    var width = stage.clientWidth - px(stage, 'paddingLeft', 'paddingRight') -
      px(box, 'paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth');
    var height = stage.clientHeight - px(box, 'paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth');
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

  // Where the keys go: the terminal, or the typeset view.
  function focusStage() {
    if (api.view === 'console') term.focus();
    else $('maths').focus({ preventScroll: true });
  }

  // The two views, one at a time; the terminal takes every byte in both.
  function showView(view) {
    api.view = view === 'console' ? 'console' : 'maths';
    document.body.classList.toggle('console', api.view === 'console');
    document.body.classList.toggle('maths', api.view === 'maths');
    $('view-maths').setAttribute('aria-pressed', String(api.view === 'maths'));
    $('view-console').setAttribute('aria-pressed', String(api.view === 'console'));
    $('smaller').hidden = $('larger').hidden = api.view !== 'console';
    if (current !== null) showLink();
    fit();
  }
  ['maths', 'console'].forEach(function (view) {
    $('view-' + view).addEventListener('click', function () {
      showView(view);
      if (!stage.hidden) focusStage();
    });
  });

  // Presentation: the stage alone, full screen where the browser allows it,
  // with the keys and a way out floating at its foot, fading while unused;
  // Escape, the Leave presentation button, or leaving full screen ends it.
  function fullScreen() {
    if (document.fullscreenElement || !document.documentElement.requestFullscreen) return;
    document.documentElement.requestFullscreen().catch(function () {});
  }
  function present(on, full) {
    presenting = on;
    document.body.classList.toggle('present', on);
    $('present').setAttribute('aria-pressed', String(on));
    if (on && full) fullScreen();
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(function () {});
    if (current !== null) showLink();
    awake();
    fit();
    if (!stage.hidden) focusStage();
  }
  $('present').addEventListener('click', function () { present(!presenting, true); });
  $('leave').addEventListener('click', function () { present(false); });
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

  // The floating keys fade after a while without a touch, a pointer's move
  // or a key.
  var idle = null;
  function awake() {
    document.body.classList.remove('idle');
    clearTimeout(idle);
    if (presenting) idle = setTimeout(function () { document.body.classList.add('idle'); }, 3000);
  }
  ['pointermove', 'pointerdown', 'keydown', 'focusin'].forEach(function (type) {
    window.addEventListener(type, function () { if (presenting) awake(); }, { passive: true, capture: true });
  });

  // A presentation link asks for full screen at the first tap or key, which
  // a browser allows only in answer to one.
  function fullScreenOnFirstGesture() {
    var once = function () {
      window.removeEventListener('pointerdown', once, true);
      window.removeEventListener('keydown', once, true);
      if (presenting) fullScreen();
    };
    window.addEventListener('pointerdown', once, true);
    window.addEventListener('keydown', once, true);
  }

  // The chooser folds away while a demonstration runs.
  var chooser = $('chooser');
  function unfold(open) {
    chooser.hidden = !open;
    $('choose').setAttribute('aria-expanded', String(open));
    refit();
  }
  $('choose').addEventListener('click', function () {
    unfold(chooser.hidden);
    if (!chooser.hidden) (chooser.querySelector('input[name=identity]:checked') || chooser.querySelector('input')).focus();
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
    showPrompt();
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
      waitingFor = '';
      showPrompt();
    }
    reader.resolve(bytes);
  }

  term.onData(key);
  $('key-return').addEventListener('click', function () { key('\r'); });
  $('key-x').addEventListener('click', function () { key('X\r'); });

  // The typeset view takes the keys as the terminal does: Return, Backspace,
  // Ctrl-D and the characters typed.
  function typed(e) {
    if (e.altKey || e.metaKey || e.isComposing) return false;
    if (e.ctrlKey) {
      if (e.key !== 'd' && e.key !== 'D') return false;
      key('\x04');
    } else if (e.key === 'Enter') {
      key('\r');
    } else if (e.key === 'Backspace') {
      key('\x7f');
    } else if (e.key.length === 1) {
      key(e.key);
    } else {
      return false;
    }
    return true;
  }
  $('maths').addEventListener('keydown', function (e) {
    if (typed(e)) e.preventDefault();
  });
  // Keys with the focus nowhere in particular (after a click on the page)
  // go to the program too.
  document.addEventListener('keydown', function (e) {
    if (e.target !== document.body || stage.hidden) return;
    if (api.view === 'console') {
      if (e.key.length === 1 || e.key === 'Enter' || e.key === 'Backspace') term.focus();
      return;
    }
    if (typed(e)) {
      e.preventDefault();
      $('maths').focus({ preventScroll: true });
    }
  });

  // --- the programs ------------------------------------------------------------

  // The programs from the descriptions in the module, and the identities as
  // choices: each identity once, typeset, with its whole-number and its
  // fraction program.
  var form = chooser;
  var byName = {};
  var identities = [];  // { maths, statement, whole: name, fractions: name }

  function listPrograms(m) {
    var tiles = $('identities').querySelector('.tiles');
    var byStatement = {};
    for (var i = 0; i < m._ratmat_programs(); i++) {
      var p = {
        name: m.UTF8ToString(m._ratmat_name(i)),
        statement: m.UTF8ToString(m._ratmat_statement(i)),
        maths: m.UTF8ToString(m._ratmat_maths(i)),
        entries: m._ratmat_whole(i) ? 'whole-number entries' : 'fraction entries',
        operands: m.UTF8ToString(m._ratmat_operands(i)),
        low: m._ratmat_low(i),
        high: m._ratmat_high(i),
        inputs: [],  // the input matrices as --matrix names them
        scalar: m._ratmat_scalar(i) === 1,
        whole: m._ratmat_whole(i) === 1,
        steps: m._ratmat_steps(i) === 1,
      };
      for (var j = 0; j < m._ratmat_inputs(i); j++) p.inputs.push(m.UTF8ToString(m._ratmat_input(i, j)));
      p.whatis = p.name + ' - ' + p.statement + ', ' + p.entries;
      api.programs.push(p);
      byName[p.name] = p;
      var identity = byStatement[p.statement];
      if (!identity) {
        identity = byStatement[p.statement] = { maths: p.maths, statement: p.statement, index: identities.length };
        identities.push(identity);
        var tile = document.createElement('label');
        tile.className = 'tile';
        tile.title = p.statement;
        var radio = document.createElement('input');
        radio.type = 'radio';
        radio.name = 'identity';
        radio.value = String(identity.index);
        radio.setAttribute('aria-label', p.statement);
        radio.addEventListener('change', showChoice);
        var shown = M.math([M.tex(p.maths)]);
        shown.setAttribute('alttext', p.statement);
        tile.append(radio, shown);
        tiles.appendChild(tile);
      }
      identity[p.whole ? 'whole' : 'fractions'] = p.name;
    }
  }

  // The program of the chosen identity and entries; '' before a choice.
  function chosen() {
    var picked = form.querySelector('input[name=identity]:checked');
    if (picked === null) return '';
    var identity = identities[Number(picked.value)];
    return form.elements.entries.value === 'fractions' ? identity.fractions : identity.whole;
  }

  // Chooses the program in the form: its identity and its entries.
  function choose(name) {
    var p = byName[name];
    if (!p) return;
    identities.forEach(function (identity) {
      if (identity.whole === name || identity.fractions === name)
        form.querySelector('input[name=identity][value="' + identity.index + '"]').checked = true;
    });
    form.elements.entries.value = p.whole ? 'whole' : 'fractions';
  }

  // The sizes a program takes: drawn for each demonstration, or each one
  // that its size rule allows, as its size arguments.
  function sizeOptions(p) {
    var options = [['', 'Drawn each time']];
    for (var r = p.low; r <= p.high; r++) {
      if (p.operands === 'N') {
        options.push([String(r), r + ' \u00d7 ' + r]);
      } else {
        for (var c = p.low; c <= p.high; c++) options.push([r + ' ' + c, r + ' \u00d7 ' + c]);
      }
    }
    return options;
  }

  // The size as rows and columns, or null where it is drawn.
  function shape(args, p) {
    var words = argWords(args);
    if (words.length !== (p.operands === 'N' ? 1 : 2) || !words.every(function (w) { return /^[0-9]+$/.test(w); })) return null;
    var rows = Number(words[0]);
    var columns = Number(words[words.length - 1]);
    var ok = function (n) { return n >= p.low && n <= p.high; };
    return ok(rows) && ok(columns) ? { rows: rows, columns: columns } : null;
  }

  // The teacher's own values: for each input matrix an entry grid of the
  // size's shape, and a field for k. A grid gives the --matrix value that
  // the text syntax writes: rows separated by "; ", entries by blanks.
  var grids = {};   // name: { box, cells: [[input]] }
  var kField = null;

  function grid(name, rows, columns, old) {
    var g = document.createElement('div');
    g.className = 'grid';
    var label = M.math([M.tex(name), M.token('mo', '=')]);
    label.setAttribute('class', 'name');
    var cells = document.createElement('div');
    cells.className = 'cells';
    cells.style.gridTemplateColumns = 'repeat(' + columns + ', auto)';
    cells.setAttribute('role', 'group');
    cells.setAttribute('aria-label', 'Matrix ' + name + ', ' + rows + ' by ' + columns);
    var inputs = [];
    for (var r = 0; r < rows; r++) {
      inputs.push([]);
      for (var c = 0; c < columns; c++) {
        var input = document.createElement('input');
        input.type = 'text';
        input.autocomplete = 'off';
        input.spellcheck = false;
        input.name = 'entry-' + name + '-' + (r + 1) + '-' + (c + 1);
        input.setAttribute('aria-label', name + ' row ' + (r + 1) + ' column ' + (c + 1));
        if (old && old[r] && old[r][c] !== undefined) input.value = old[r][c];
        inputs[r].push(input);
        cells.appendChild(input);
      }
    }
    g.append(label, cells);
    return { box: g, cells: inputs };
  }

  // The entries typed, row by row.
  function entriesOf(g) { return g.cells.map(function (row) { return row.map(function (i) { return i.value.trim(); }); }); }

  // The --matrix value of a grid: '' where nothing is typed.
  function gridText(g) {
    var rows = entriesOf(g);
    if (rows.every(function (row) { return row.every(function (e) { return e === ''; }); })) return '';
    return rows.map(function (row) { return row.filter(Boolean).join(' '); }).join('; ');
  }

  // Fills a grid from a --matrix value's rows, where it has the grid's shape.
  function fillGrid(g, text) {
    var rows = text.split(';').map(function (r) { return r.trim().split(/\s+/).filter(Boolean); });
    g.cells.forEach(function (row, r) {
      row.forEach(function (input, c) { input.value = rows[r] && rows[r][c] !== undefined ? rows[r][c] : ''; });
    });
  }

  // The shape of a --matrix value: rows and columns, or null.
  function shapeOf(text) {
    var rows = text.split(';').map(function (r) { return r.trim().split(/\s+/).filter(Boolean); });
    var columns = rows[0].length;
    return columns > 0 && rows.every(function (r) { return r.length === columns; }) ? { rows: rows.length, columns: columns } : null;
  }

  // The form for the chosen program: its sizes, the Steps switch where it
  // shows an inverse, and its own values' grids of the size's shape.
  function showChoice() {
    var p = byName[chosen()];
    $('settings').hidden = !p;
    if (!p) return;
    var select = $('size');
    var was = select.value;
    select.replaceChildren.apply(select, sizeOptions(p).map(function (o) {
      var option = document.createElement('option');
      option.value = o[0];
      option.textContent = o[1];
      return option;
    }));
    select.value = was;
    if (select.value !== was) select.value = '';
    var own = $('own').checked;
    // Own matrices have a shape: a drawn size becomes the smallest square
    // of the program's that is at least 2.
    if (own && select.value === '') select.value = sizeOptions(p)[p.operands === 'N' ? Math.min(p.high, 2) - p.low + 1 : 1][0];
    $('steps-field').hidden = !p.steps;
    showGrids(p);
  }

  function showGrids(p) {
    var own = $('own').checked;
    var s = shape($('size').value, p);
    var values = $('values');
    var keep = {};
    for (var n in grids) keep[n] = entriesOf(grids[n]);
    var k = kField ? kField.value : '';
    values.querySelectorAll('.grid').forEach(function (g) { g.remove(); });
    grids = {};
    kField = null;
    if (own) {
      if (p.scalar) {
        var kBox = document.createElement('label');
        kBox.className = 'grid';
        var kName = M.math([M.token('mi', 'k'), M.token('mo', '=')]);
        kName.setAttribute('class', 'name');
        kField = document.createElement('input');
        kField.type = 'text';
        kField.name = 'value-k';
        kField.autocomplete = 'off';
        kField.spellcheck = false;
        kField.placeholder = 'drawn';
        kField.setAttribute('aria-label', 'k');
        kField.value = k;
        kField.style.width = '5em';
        kField.style.minHeight = '2.3em';
        kBox.append(kName, kField);
        values.insertBefore(kBox, $('values-syntax'));
      }
      if (s !== null) {
        p.inputs.forEach(function (name) {
          grids[name] = grid(name, s.rows, s.columns, keep[name]);
          values.insertBefore(grids[name].box, $('values-syntax'));
        });
      }
      var example = document.createElement('code');
      example.textContent = p.whole ? '-3' : '-3/4';
      $('values-syntax').replaceChildren('Each entry ' + (p.whole ? 'a whole number' : 'a whole number or a fraction, as '),
        p.whole ? '' : example, ', kept as typed. ',
        'Fill every matrix, or leave them empty to draw them' + (p.scalar ? '; k likewise.' : '.'));
    } else {
      $('values-syntax').replaceChildren('The matrices are drawn; ask for your own to type them in.');
    }
  }
  form.addEventListener('change', function (e) {
    if (e.target.name === 'entries' || e.target.name === 'own') showChoice();
    else if (e.target.name === 'size') showGrids(byName[chosen()]);
  });

  // The values the form gives to the chosen program: --scalar K, then each
  // --matrix NAME=ROWS in the order of its inputs; an empty one gives none.
  function givenValues() {
    var p = byName[chosen()];
    var values = { scalar: null, matrices: [] };
    if (!p || !$('own').checked) return values;
    if (p.scalar && kField && kField.value.trim() !== '') values.scalar = kField.value;
    p.inputs.forEach(function (name) {
      var text = grids[name] ? gridText(grids[name]) : '';
      if (text !== '') values.matrices.push(name + '=' + text);
    });
    return values;
  }

  // The words of the values on a command line.
  function valueWords(values) {
    return (values.scalar !== null ? ['--scalar=' + values.scalar] : [])
      .concat(values.matrices.map(function (m) { return '--matrix=' + m; }));
  }

  // The demonstration on the screen, and the link that repeats it: program,
  // size arguments, seed, the given values, the working of the inverses,
  // the view and presentation mode.
  var current = null;

  function showLink() {
    var q = new URLSearchParams();
    q.set('program', current.name);
    if (current.args !== '') q.set('args', current.args);
    q.set('seed', current.seed);
    if (current.values.scalar !== null) q.set('scalar', current.values.scalar);
    current.values.matrices.forEach(function (m) { q.append('matrix', m); });
    if (current.steps) q.set('steps', '1');
    q.set('view', api.view);
    if (presenting) q.set('present', '1');
    try {
      history.replaceState(null, '', location.pathname + '?' + q.toString());
    } catch (e) { /* a browser that keeps a file's address as it is */ }
  }

  var runs = 0;
  var running = '';  // the name of the program of the latest run

  function argWords(args) { return args.split(/\s+/).filter(Boolean); }

  // The words of the demonstration d: the program, --seed, the given values,
  // --steps, and `more` (the options of a handout) before the size
  // arguments, which may hold "--".
  function commandWords(d, more) {
    return [d.name, '--seed=' + d.seed].concat(valueWords(d.values), d.steps ? ['--steps'] : [], more || [],
      argWords(d.args));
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

  // A program's own words, without its name in front: its usage message,
  // less the hint to type --help, which the page's Help button stands for.
  function ownMessage(name, text) {
    var lines = text.split('\n').filter(function (l) {
      return l !== '' && l !== "Try '" + name + " --help' for more information.";
    });
    return lines.join(' ').replace(new RegExp('^' + name + ': '), '');
  }

  // What the run is, in words: the size and the seed.
  function details(p, d) {
    var s = shape(d.args, p);
    var size = d.values.matrices.length > 0 ? 'the matrices given'
      : s === null ? 'a size drawn for each demonstration' : s.rows + ' \u00d7 ' + s.columns + ' matrices';
    return p.name + ': ' + (p.whole ? 'whole numbers' : 'fractions') + ', ' + size + ', seed ' + d.seed +
      (d.steps ? ', with the working of each inverse' : '') + '.';
  }

  // Runs the program as its command line would with these words: the size
  // arguments as typed, --seed with the seed as given (without one, the
  // clock's seconds, which is how the program seeds itself), the given
  // values and --steps where asked for.
  function run(name, args, seed, values, steps) {
    var p = byName[name];
    if (!p) {
      to('idle');
      say('There is no program named "' + name + '".');
      return;
    }
    if (seed === null) seed = String(Math.floor(Date.now() / 1000));
    current = { name: name, args: args, seed: seed, values: values || { scalar: null, matrices: [] }, steps: !!steps };
    showLink();
    var words = commandWords(current);
    var identity = M.math([M.tex(p.maths)]);
    identity.setAttribute('alttext', p.statement);
    $('now').replaceChildren(identity, '  ' + details(p, current));
    $('now').title = p.statement + ' \u2014 ' + details(p, current);
    unfold(false);
    stage.hidden = false;
    document.body.classList.remove('idle-page');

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
    var stopping = null;  // the sentence of a zero pivot
    api.output = '';
    api.errors = '';
    api.events = [];
    api.status = null;
    to('running');
    screenText.replaceChildren();
    typeset.card(p.maths, details(p, current));
    waitingFor = '';
    showPrompt();
    fit();
    focusStage();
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

    // The stop at a zero pivot as a sentence, its terms as maths.
    function because(pieces) {
      return pieces.map(function (piece) {
        if (piece.maths === undefined) return piece.text;
        var m = M.math([M.tex(piece.maths)]);
        m.setAttribute('alttext', piece.text);
        return m;
      });
    }

    start(words, {
      // The screens as the typeset view receives them (web/events.hpp).
      ratmatEvent: function (text) {
        if (id !== runs) return;
        var e = JSON.parse(text);
        api.events.push(e);
        if ('stopping' in e) stopping = e.stopping;
        typeset.event(e);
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
            var atStop = api.output.endsWith(stopPrompt);
            var atPivot = stopping !== null && api.output.includes(pivotMessage);
            if (atPivot) say.apply(null, because(stopping).concat([' Waiting for Return.']));
            else say(atStop ? 'Waiting for Return, or X Return to stop.' : 'Waiting for Return.');
            waitingFor = api.events.length === 0 ? 'Press Return to begin.'
              : atPivot ? 'Press Return to end.'
              : atStop ? 'Press Return for another demonstration, or X and Return to stop.'
              : 'Press Return for the next screen.';
            showPrompt();
            showScreen();
          }
        });
      },
    }).then(function (status) {
      if (id !== runs) return;
      showErrors('', true);
      api.status = status;
      to('ended');
      waitingFor = '';
      showPrompt();
      showScreen();
      var again = function () { run(name, args, seed, current.values, current.steps); };
      $('again').onclick = again;
      if (status === 2) {
        say(name + ' did not start: ' + ownMessage(name, api.errors),
          button('Help', function () { help(name); }), button('Change the values', changeValues));
        typeset.prompt(name + ' did not start: ' + ownMessage(name, api.errors));
      } else if (status === 1 && stopping !== null) {
        var sentence = because(stopping);
        if (current.values.matrices.length > 0) {
          // Given matrices stop there every time: other values, not another run.
          say.apply(null, sentence.concat([' With the matrices given every run stops here: change them to see more.',
            button('Change the values', changeValues)]));
        } else {
          // A fresh draw: the clock's seconds, unless that is this run's seed.
          var fresh = Math.floor(Date.now() / 1000);
          if (String(fresh) === seed) fresh = (fresh + 1) % 4294967296;
          var values = current.values;
          again = function () {
            $('seed').value = '';
            run(name, args, String(fresh), values, current.steps);
          };
          $('again').onclick = again;
          say.apply(null, sentence.concat([' Run again draws other matrices.', button('Run again', again),
            button('Change the values', changeValues)]));
        }
      } else if (status === 1) {
        say(name + ' stopped: ' + failure(api.output, api.errors), button('Run again', again));
      } else if (status === 0) {
        say('The demonstration ended.', button('Run again', again));
      } else {
        say(name + ' ended unexpectedly.', button('Run again', again));
      }
    }).catch(fault);
  }

  // The message of a failure of the library or of the console: its lines
  // before the key it asks for, in words.
  function failure(output, errors) {
    var text = errors.trim() !== '' ? errors : output.slice(output.lastIndexOf('\n\n\n') + 1);
    return text.replace(/Press a key to continue/g, '').split('\n').map(function (l) { return l.trim(); })
      .filter(Boolean).join(' ');
  }

  // Back to the chooser, at the first of the values.
  function changeValues() {
    unfold(true);
    var name = current !== null ? current.name : chosen();
    if (byName[name]) choose(name);
    if (!$('own').checked) {
      $('own').checked = true;
      showChoice();
    }
    var first = $('values').querySelector('input[type=text]');
    (first || $('own')).focus();
  }

  // --- help ----------------------------------------------------------------------

  // The program's --help in a panel of its own, as text; the run goes on
  // under it.
  function help(name) {
    var chunks = '';
    var decoder = new TextDecoder();
    return start([name, '--help'], {
      ratmatWrite: function (fd, bytes) { if (fd === 1) chunks += decoder.decode(bytes, { stream: true }); },
      ratmatRead: function () { return Promise.resolve(new Uint8Array(0)); },
    }).then(function () {
      $('help-title').textContent = name + ': ' + byName[name].statement;
      $('help-text').textContent = chunks;
      var panel = $('help-panel');
      if (!panel.open) panel.showModal();
      $('help-close').focus();
    }).catch(fault);
  }
  $('help-close').addEventListener('click', function () { $('help-panel').close(); });
  $('help-panel').addEventListener('close', function () { if (!stage.hidden && chooser.hidden) focusStage(); });

  $('help').addEventListener('click', function () {
    var name = current !== null ? current.name : chosen();
    if (name === '') {
      unfold(true);
      say('Choose an identity first.');
    } else {
      help(name);
    }
  });

  // --- handouts ----------------------------------------------------------------

  // The demonstration on the screen as a handout: the same words with
  // --handout=FORMAT and --count, the demonstrations of the run so far (the
  // last is the one on the screen), in a fresh instance that reads nothing.
  var extensions = { text: 'txt', markdown: 'md', latex: 'tex' };
  var types = { text: 'text/plain', markdown: 'text/markdown', latex: 'text/x-tex' };

  // A demonstration is on the screen from the start of a run until it ends,
  // and after it ends unless it did not start.
  function handoutReady() {
    return current !== null && (api.state === 'running' || api.state === 'waiting' ||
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
      if (e.detail > 0) focusStage();
      var name = current.name + '-seed' + current.seed + '.' + extensions[format];
      handout(format).then(function (h) {
        if ((h.status !== 0 && h.status !== 1) || h.bytes.size === 0) {
          say('The handout could not be made: ' + h.words.join(' ') + ' did not start' +
            (h.errors !== '' ? ': ' + ownMessage(current.name, h.errors) : '.'));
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

  // --- worksheets --------------------------------------------------------------

  // A worksheet of what the chooser holds (the identity, its entries, the
  // size, the seed or else the clock's, the own values and the Steps
  // switch): those words with --worksheet=FORMAT and --count, in a fresh
  // instance that reads nothing; downloaded as NAME-seedS-worksheet.EXT.
  function worksheet(format) {
    var name = chosen();
    if (name === '') {
      say('Choose an identity first.');
      return;
    }
    var count = Math.max(1, Math.min(100, Math.floor(Number($('worksheet-count').value)) || 1));
    $('worksheet-count').value = String(count);
    var seed = $('seed').value.trim() || String(Math.floor(Date.now() / 1000));
    var d = { name: name, args: $('size').value, seed: seed, values: givenValues(),
      steps: byName[name].steps && $('steps').checked };
    var words = commandWords(d, ['--worksheet=' + format, '--count=' + count]);
    var chunks = [];
    var errors = '';
    var decoder = new TextDecoder();
    start(words, {
      ratmatWrite: function (fd, bytes) {
        if (fd === 1) chunks.push(bytes);
        else errors += decoder.decode(bytes, { stream: true });
      },
      ratmatRead: function () { return Promise.resolve(new Uint8Array(0)); },  // the end of input
    }).then(function (status) {
      api.worksheet = { words: words, status: status };
      if (status !== 0) {
        say('The worksheet could not be made: ' + (errors !== '' ? ownMessage(name, errors) : name + ' did not start.'));
        return;
      }
      if (saved['worksheet-' + format]) URL.revokeObjectURL(saved['worksheet-' + format]);
      var address = saved['worksheet-' + format] =
        URL.createObjectURL(new Blob(chunks, { type: types[format] + ';charset=utf-8' }));
      var a = document.createElement('a');
      a.href = address;
      a.download = name + '-seed' + seed + '-worksheet.' + extensions[format];
      a.hidden = true;
      document.body.appendChild(a);
      a.click();
      a.remove();
      say('The worksheet of ' + count + (count === 1 ? ' exercise' : ' exercises') + ' is downloaded.');
    }).catch(function (e) {
      say('The worksheet could not be made: ' + (e && e.message ? e.message : e));
    });
  }
  Object.keys(extensions).forEach(function (format) {
    $('worksheet-' + format).addEventListener('click', function (e) {
      e.preventDefault();
      worksheet(format);
    });
  });

  // --- the form and the link ---------------------------------------------------------

  form.addEventListener('submit', function (e) {
    e.preventDefault();
    var name = chosen();
    if (name === '') {
      say('Choose an identity first.');
      return;
    }
    var seed = $('seed').value.trim();
    run(name, $('size').value, seed === '' ? null : seed, givenValues(), byName[name].steps && $('steps').checked);
  });

  // Fills the form from a link: the program, its size where the form has
  // it, the seed, the values (into grids where they have a shape of the
  // program's) and the Steps switch.
  function fillForm(name, args, seed, values, steps) {
    choose(name);
    var p = byName[name];
    $('own').checked = values.matrices.length > 0 || values.scalar !== null;
    showChoice();
    var s = shape(args, p);
    var given = values.matrices.map(function (m) { return m.slice(m.indexOf('=') + 1); });
    var g = given.length > 0 ? shapeOf(given[0]) : null;
    if (g !== null && !shape(p.operands === 'N' ? String(g.rows) : g.rows + ' ' + g.columns, p)) g = null;
    if (g !== null && (p.operands !== 'N' || g.rows === g.columns)) $('size').value = p.operands === 'N' ? String(g.rows) : g.rows + ' ' + g.columns;
    else $('size').value = s === null ? '' : p.operands === 'N' ? String(s.rows) : s.rows + ' ' + s.columns;
    showChoice();
    values.matrices.forEach(function (m) {
      var at = m.indexOf('=');
      var matrix = at >= 0 ? m.slice(0, at).trim() : '';
      if (Object.prototype.hasOwnProperty.call(grids, matrix)) fillGrid(grids[matrix], m.slice(at + 1));
    });
    if (kField && values.scalar !== null) kField.value = values.scalar;
    $('seed').value = seed === null ? '' : seed;
    $('steps').checked = !!steps;
  }

  // A link with a program runs it as soon as the module is ready.
  var query = new URLSearchParams(location.search);
  showView(query.get('view') === 'console' ? 'console' : 'maths');
  if (query.get('present') === '1') {
    present(true, false);
    fullScreenOnFirstGesture();
  }
  if (query.get('program') !== null) {
    unfold(false);
    stage.hidden = false;
    to('running');
    focusStage();
  } else {
    to('idle');
    $('settings').hidden = true;
    document.body.classList.add('idle-page');
  }
  fit();

  instance({}).then(function (m) {
    listPrograms(m);
    var q = query;
    var name = q.get('program');
    if (name === null) {
      choose(identities[0].whole);
      showChoice();
      say('Choose an identity and press Run.');
      return;
    }
    var args = q.get('args') || '';
    var seed = q.get('seed');
    // The values as the link gives them; the program itself judges them all.
    var values = { scalar: q.get('scalar'), matrices: q.getAll('matrix') };
    var steps = q.get('steps') === '1' && byName[name] !== undefined && byName[name].steps;
    if (byName[name]) fillForm(name, args, seed, values, steps);
    run(name, args, seed, values, steps);
  }).catch(fault);
})();

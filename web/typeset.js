// The typeset view: each screen of a run as mathematics, from the screens'
// events (web/events.hpp), laid out in the stage and scaled to fill it.
(function () {
  'use strict';

  var M = window.ratmatMathML;

  function html(name, className, children) {
    var e = document.createElement(name);
    if (className) e.className = className;
    (children || []).forEach(function (c) { e.append(c); });
    return e;
  }

  // A math element of the class given (a block where display is true).
  function classed(className, children, display) {
    var m = M.math(children, display);
    m.setAttribute('class', className);
    return m;
  }

  // Words and terms, the terms as inline maths.
  function sentence(pieces) {
    return pieces.map(function (p) {
      if (p.maths === undefined) return document.createTextNode(p.text);
      var m = M.math([M.tex(p.maths)]);
      m.setAttribute('alttext', p.text);
      return m;
    });
  }

  // The largest size in [low, high] for which fits(size) holds, to a
  // quarter pixel; low where none does.
  function largest(low, high, fits) {
    var lo = Math.floor(4 * low), hi = Math.max(lo, Math.floor(4 * high));
    if (!fits(lo / 4)) return lo / 4;
    while (hi > lo) {
      var mid = Math.ceil((lo + hi) / 2);
      if (fits(mid / 4)) lo = mid;
      else hi = mid - 1;
    }
    return lo / 4;
  }

  function create(stage) {
    // The sheet centres its body, whose size the fit measures.
    var sheet = html('div', 'sheet');
    var body = html('div', 'body');
    sheet.appendChild(body);
    stage.appendChild(sheet);
    var items = null;     // the current screen's items
    var label = null;     // a label waiting for its matrix
    var prompt = html('p', 'prompt');
    var view = { size: null, screens: 0 };

    function begin(caption) {
      label = null;
      items = html('div', 'items');
      var parts = [];
      if (caption) parts.push(html('p', 'caption', caption));
      parts.push(items, prompt);
      body.replaceChildren.apply(body, parts);
      sheet.classList.remove('card');
      prompt.replaceChildren();
      view.screens++;
    }

    // A labelled matrix: the label as maths, "=", the matrix.
    function labelled(kind, tex, matrix) {
      var item = html('div', 'item ' + kind);
      item.append(classed('label', [M.tex(tex), M.token('mo', '=')]), classed('value', [matrix]));
      return item;
    }

    function add(item) {
      if (items === null) begin(null);
      items.appendChild(item);
      view.changed();
    }

    // One event of the run.
    view.event = function (e) {
      if ('demonstration' in e) return;
      if ('clear' in e) {
        var w = e.clear;
        begin(w === null ? null : [document.createTextNode('Working of '), sentence([w.found])[0]]);
        if (w !== null) sheet.querySelector('.caption').dataset.of = w.of.text;
        view.changed();
      } else if ('pause' in e) {
        return;
      } else if ('k' in e) {
        add(labelled('k', 'k', M.value(e.k)));
      } else if ('label' in e) {
        label = e.label;
      } else if ('matrix' in e || 'augmented' in e) {
        var m = e.matrix || e.augmented;
        add(labelled(e.matrix ? 'matrix' : 'augmented', label ? label.maths : '',
          M.matrix(m, e.augmented ? m.columns / 2 : undefined)));
        label = null;
      } else if ('transition' in e) {
        var t = e.transition;
        var ops = M.element('mtable', t.ops.map(function (op) {
          return M.element('mtr', [M.element('mtd', [M.tex(op.maths)])]);
        }), { class: 'ops' });
        // A long arrow of its own length: a stretched one is drawn without
        // its head by some fonts.
        var arrow = M.element('mover', [M.token('mo', '\u27f6', { stretchy: 'false' }), ops]);
        var item = html('div', 'item transition');
        item.append(classed('value before', [M.matrix(t.before)]), classed('step', [arrow]),
          classed('value', [M.matrix(t.after)]), classed('label after', [M.token('mo', '='), M.tex(t.label.maths)]));
        add(item);
      } else if ('note' in e || 'stopping' in e) {
        add(html('p', 'stopping' in e ? 'item stopping' : 'item note', sentence(e.note || e.stopping)));
      }
    };

    // Before the first demonstration: the identity and what the run shows.
    view.card = function (identity, details) {
      begin(null);
      view.screens = 0;
      sheet.classList.add('card');
      items.append(classed('identity', [M.tex(identity)], true), html('p', 'details', [details]));
      view.changed();
    };

    // The line under the screen: what the program waits for.
    view.prompt = function (text) {
      prompt.replaceChildren(text || '');
      view.changed();
    };

    // Laid out anew at the next frame.
    var pending = false;
    view.changed = function () {
      if (pending) return;
      pending = true;
      requestAnimationFrame(function () {
        pending = false;
        view.fit();
      });
    };

    // The size of the type: as large as lets the whole screen fit the stage,
    // items side by side where they fit, up to a size fitting a few lines of
    // the stage. Where the stage is too small for `readable` (a phone, a
    // zoomed window), as large as fits the width, at least `readable`
    // where the width allows, and the stage scrolls down.
    view.readable = 20;
    view.fit = function () {
      if (stage.offsetParent === null && getComputedStyle(stage).position !== 'fixed') return;  // not shown
      var style = getComputedStyle(stage);
      var width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      var height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      if (width <= 0 || height <= 0) return;
      var card = sheet.classList.contains('card');
      var high = Math.max(8, card ? Math.min(height / 10, width / 24) : Math.min(height / 9, width / 12));
      var wide = function (size) {
        sheet.style.fontSize = size + 'px';
        return body.scrollWidth <= width + 0.5 && [].every.call(body.querySelectorAll('.item, .caption, .prompt'),
          function (e) { return e.scrollWidth <= e.clientWidth + 0.5 || e.clientWidth === 0; });
      };
      var fits = function (size) { return wide(size) && body.offsetHeight <= height + 0.5; };
      sheet.classList.remove('stacked');
      var size = largest(6, high, fits);
      if (size < view.readable) {
        // Labels above their matrices take less width.
        sheet.classList.add('stacked');
        var stacked = largest(6, high, fits);
        if (stacked <= size) sheet.classList.remove('stacked');
        else size = stacked;
      }
      if (size < view.readable) {
        var across = largest(6, Math.min(high, view.readable), wide);
        if (across > size) size = across;
      }
      sheet.style.fontSize = size + 'px';
      view.size = size;
      stage.classList.toggle('scrolls', body.offsetHeight > height + 0.5);
    };

    return view;
  }

  window.ratmatTypeset = { create: create, largest: largest };
})();

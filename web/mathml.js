// Mathematics as MathML, built with DOM calls only: the small TeX of the
// screens' labels and terms (letters, digits, + - = ( ) [ ] |, ^ and _ with
// one character or a {group}, \frac{}{}, \to, \leftrightarrow, \, and
// juxtaposition), the values as the module typesets them, and matrices in
// brackets. No text is ever read as markup.
(function () {
  'use strict';

  var ns = 'http://www.w3.org/1998/Math/MathML';
  var minus = '\u2212';

  function el(name, children, attributes) {
    var e = document.createElementNS(ns, name);
    (children || []).forEach(function (c) { e.appendChild(c); });
    for (var a in attributes || {}) e.setAttribute(a, attributes[a]);
    return e;
  }

  function token(name, text, attributes) {
    var e = el(name, [], attributes);
    e.textContent = text;
    return e;
  }

  // One child stays itself; several are grouped.
  function row(children) { return children.length === 1 ? children[0] : el('mrow', children); }

  var commands = {
    to: function () { return token('mo', '\u2192'); },
    leftrightarrow: function () { return token('mo', '\u2194'); },
    ',': function () { return el('mspace', [], { width: '0.1667em' }); },
  };

  // The TeX's elements, left to right. Throws on what the notation lacks.
  function parse(tex) {
    var at = 0;

    function fail(what) { throw new Error('maths "' + tex + '": ' + what + ' at ' + at); }

    // A {group}, or one character.
    function argument() {
      while (tex.charAt(at) === ' ') at++;
      if (tex.charAt(at) === '{') {
        at++;
        var inside = list('}');
        if (tex.charAt(at) !== '}') fail('an unclosed {');
        at++;
        return row(inside);
      }
      if (at >= tex.length) fail('a missing argument');
      return atom() || fail('a missing argument');
    }

    // One element, or null at a blank.
    function atom() {
      var c = tex.charAt(at);
      if (c === ' ') {
        at++;
        return null;
      }
      if (/[0-9]/.test(c)) {
        var digits = /^[0-9]+/.exec(tex.slice(at))[0];
        at += digits.length;
        return token('mn', digits);
      }
      if (/[A-Za-z]/.test(c)) {
        at++;
        return token('mi', c);
      }
      if (c === '-') {
        at++;
        return token('mo', minus);
      }
      if (c === '|') {
        at++;
        return token('mo', '|', { lspace: '0.25em', rspace: '0.25em' });
      }
      if ('+=()[]'.indexOf(c) >= 0) {
        at++;
        return token('mo', c, c === '(' || c === ')' || c === '[' || c === ']' ? { stretchy: 'false' } : {});
      }
      if (c === '\\') {
        var name = /^\\([A-Za-z]+|,)/.exec(tex.slice(at));
        if (!name) fail('an unknown command');
        at += name[0].length;
        if (name[1] === 'frac') return el('mfrac', [argument(), argument()]);
        if (!Object.prototype.hasOwnProperty.call(commands, name[1])) fail('an unknown command \\' + name[1]);
        return commands[name[1]]();
      }
      fail('an unknown character "' + c + '"');
    }

    // Elements up to `end` (or the end of the text); a script binds to the
    // element before it, a closing bracket's to the whole bracketed group.
    function list(end) {
      var items = [];
      var opened = [];  // where each open bracket is in items
      while (at < tex.length && tex.charAt(at) !== end) {
        var c = tex.charAt(at);
        if (c === '^' || c === '_') {
          at++;
          if (items.length === 0) fail('a script without a base');
          var base = items.pop();
          var script = argument();
          if (base.localName === 'msub' && c === '^') {
            items.push(el('msubsup', [base.firstChild, base.lastChild, script]));
          } else {
            items.push(el(c === '^' ? 'msup' : 'msub', [base, script]));
          }
          continue;
        }
        var a = atom();
        if (a === null) continue;
        // A sign after an operator or an opening bracket, or first, is a prefix.
        var last = items[items.length - 1];
        if (a.localName === 'mo' && (a.textContent === minus || a.textContent === '+') &&
            (!last || (last.localName === 'mo' && last.textContent !== ')' && last.textContent !== ']')))
          a.setAttribute('form', 'prefix');
        if (a.localName === 'mo' && (a.textContent === '(' || a.textContent === '[')) opened.push(items.length);
        items.push(a);
        if (a.localName === 'mo' && (a.textContent === ')' || a.textContent === ']') && opened.length > 0) {
          var from = opened.pop();
          var next = tex.charAt(at);
          if (next === '^' || next === '_') items.push(el('mrow', items.splice(from)));
        }
      }
      return items;
    }

    var items = list('');
    if (at < tex.length) fail('an unmatched }');
    return items;
  }

  // The TeX as MathML elements, in one mrow.
  function tex(text) { return row(parse(text)); }

  // A value as the module typesets it (web/events.hpp): a minus in front,
  // the numerator, and a built-up fraction where there is a denominator.
  function value(v) {
    var magnitude = v.denominator === '' ? token('mn', v.numerator)
      : el('mfrac', [token('mn', v.numerator), token('mn', v.denominator)]);
    return v.sign === '-' ? el('mrow', [token('mo', minus, { form: 'prefix' }), magnitude]) : magnitude;
  }

  // A matrix in brackets; `bar` the column before which a bar parts its
  // halves.
  function matrix(m, bar) {
    var rows = [];
    for (var r = 0; r < m.rows; r++) {
      var cells = [];
      for (var c = 0; c < m.columns; c++) {
        var cell = el('mtd', [value(m.entries[r * m.columns + c])]);
        if (bar !== undefined && c === bar) cell.setAttribute('class', 'bar');
        cells.push(cell);
      }
      rows.push(el('mtr', cells));
    }
    var table = el('mtable', rows, { displaystyle: 'true', class: bar !== undefined ? 'matrix augmented' : 'matrix' });
    return el('mrow', [token('mo', '['), table, token('mo', ']')]);
  }

  // A <math> element of these children.
  function math(children, block) {
    return el('math', children, block ? { display: 'block' } : {});
  }

  window.ratmatMathML = {
    tex: tex,
    value: value,
    matrix: matrix,
    math: math,
    element: el,
    token: token,
  };
})();

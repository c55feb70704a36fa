/*
 * Holds the look and the behaviour of the catalogue's pages, and their icon, as text built into
 * the program. The style sheet and the script find elements by tag, class and attribute, so
 * renaming one in the pages means changing it here too. The two meet in aria-sort, which the
 * script sets on a table header and the style sheet turns into an arrow. The header must be
 * included here: without its extern declarations these const arrays would have internal linkage
 * and other sources could not link to them.
 */
#include "web/WebAssets.h"

namespace WebAssets
{
// The second column of .layout is minmax(0, 1fr) so that it may become narrower than its content;
// a wide table then scrolls inside .table-wrap instead of stretching the page. The rule for "th
// button" is more specific than the one for "button" and so takes the accent background off sort
// headers. The media block has to stay last: its .layout and nav.tree rules are no more specific
// than those above, and between equals the later one wins. Being a raw string, the text keeps the
// backslashes of the arrow escapes for the browser to read.
const char STYLE_SHEET[] = R"CSS(:root { color-scheme: light; --accent: #1a5fb4; --line: #d0d4da; --soft: #f3f5f8; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.45 system-ui, sans-serif; color: #1b1f24; background: #fff; }
header.top { display: flex; flex-wrap: wrap; gap: .25rem 1rem; align-items: baseline; padding: .6rem 1rem;
  background: #23324a; color: #fff; }
header.top a { color: #fff; }
header.top .home { font-weight: 700; text-decoration: none; font-size: 1.1rem; }
nav.trail ol { display: flex; flex-wrap: wrap; gap: .3rem; list-style: none; margin: 0; padding: 0; }
nav.trail li + li::before { content: "/"; margin-right: .3rem; opacity: .7; }
main { padding: 1rem; max-width: 110rem; }
h1 { font-size: 1.45rem; margin: .2rem 0 .4rem; overflow-wrap: anywhere; }
h2 { font-size: 1.15rem; margin: .8rem 0 .4rem; overflow-wrap: anywhere; }
a { color: var(--accent); }
:focus-visible { outline: 3px solid #e66100; outline-offset: 2px; }
.facts { color: #4a525c; margin: .2rem 0 .6rem; }
.versions a[aria-current] { font-weight: 700; color: inherit; }
form.controls { display: flex; flex-wrap: wrap; gap: .5rem 1rem; align-items: end; padding: .6rem;
  background: var(--soft); border: 1px solid var(--line); border-radius: 6px; margin: .6rem 0; }
form.controls fieldset { border: 0; margin: 0; padding: 0; display: flex; flex-wrap: wrap; gap: .4rem; }
form.controls legend { font-weight: 600; padding: 0; margin-bottom: .2rem; }
label { display: inline-flex; flex-direction: column; gap: .15rem; font-size: .9rem; }
label.check { flex-direction: row; align-items: center; gap: .35rem; }
input, select, button { font: inherit; padding: .3rem .45rem; border: 1px solid #9aa3ad; border-radius: 4px; }
input[name=where] { width: 15rem; }
button { background: var(--accent); color: #fff; border-color: var(--accent); cursor: pointer; }
.layout { display: grid; grid-template-columns: minmax(12rem, 20rem) minmax(0, 1fr); gap: 1rem; align-items: start; }
nav.tree { border: 1px solid var(--line); border-radius: 6px; padding: .4rem .6rem; max-height: 80vh; overflow: auto; }
nav.tree ul { list-style: none; margin: 0; padding-left: 1rem; }
nav.tree > ul { padding-left: 0; }
nav.tree li { margin: .1rem 0; }
nav.tree summary { cursor: pointer; }
nav.tree a[aria-current] { font-weight: 700; color: inherit; background: #ffe7a3; padding: 0 .2rem; }
.count { color: #6a727c; font-size: .85em; }
.table-wrap { overflow-x: auto; border: 1px solid var(--line); border-radius: 6px; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: .3rem .55rem; border-bottom: 1px solid var(--line); vertical-align: top; }
td.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
thead th { background: var(--soft); position: sticky; top: 0; white-space: nowrap; }
th button { background: none; color: inherit; border: 0; padding: 0; font-weight: 600; cursor: pointer; }
th[aria-sort=ascending] button::after { content: " \25B2"; }
th[aria-sort=descending] button::after { content: " \25BC"; }
tbody tr:nth-child(even) { background: #fafbfc; }
.pager, .actions { display: flex; flex-wrap: wrap; gap: .4rem 1rem; margin: .6rem 0; }
dl.facts-list { display: grid; grid-template-columns: max-content 1fr; gap: .3rem 1rem; }
dl.facts-list dt { font-weight: 600; }
dl.facts-list dd { margin: 0; overflow-wrap: anywhere; }
.chart svg { max-width: 100%; height: auto; border: 1px solid var(--line); border-radius: 6px; }
.error { border-left: 4px solid #c01c28; padding: .4rem .8rem; background: #fdecee; }
ul.changes li { margin: .2rem 0; overflow-wrap: anywhere; }
@media (max-width: 760px) {
  .layout { grid-template-columns: 1fr; }
  nav.tree { max-height: 40vh; }
  input[name=where] { width: 100%; }
  form.controls fieldset, form.controls label { width: 100%; }
}
)CSS";

// The queries run once, when the script starts, so the tables and selects must be in the document
// by then. A header's place among all the "thead th" cells is used as the cell index in a row,
// which fits a head of one row without spanning cells. The old aria-sort is read before all are
// cleared, so a first click sorts ascending and the next descending. Texts compare with numeric
// on: "M9" comes before "M10". appendChild moves a row that is already in the table, so nothing is
// copied and the even-row stripes follow the new order.
const char SCRIPT[] = R"JS('use strict';
// Selects marked data-autosubmit send their form at once.
document.querySelectorAll('[data-autosubmit]').forEach(function (control) {
  control.addEventListener('change', function () { control.form.submit(); });
});
// A click on a header sorts its table: numbers as numbers (data-sort),
// texts in their natural order; a second click turns the order round.
document.querySelectorAll('table.sortable').forEach(function (table) {
  var headers = table.querySelectorAll('thead th');
  headers.forEach(function (th, column) {
    var button = th.querySelector('button');
    if (!button) return;
    button.addEventListener('click', function () {
      var ascending = th.getAttribute('aria-sort') !== 'ascending';
      headers.forEach(function (other) { other.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      var key = function (row) {
        var cell = row.cells[column];
        return cell.hasAttribute('data-sort') ? Number(cell.getAttribute('data-sort')) : cell.textContent;
      };
      rows.sort(function (a, b) {
        var x = key(a), y = key(b);
        var order = typeof x === 'number' && typeof y === 'number'
          ? x - y : String(x).localeCompare(String(y), undefined, { numeric: true, sensitivity: 'base' });
        return ascending ? order : -order;
      });
      rows.forEach(function (row) { body.appendChild(row); });
    });
  });
});
)JS";

// Four points of a property chart on the header's blue.
const char ICON[] = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
<rect width="16" height="16" rx="3" fill="#23324a"/>
<circle cx="4" cy="11" r="1.6" fill="#ffd166"/><circle cx="7" cy="8" r="1.6" fill="#06d6a0"/>
<circle cx="10" cy="9" r="1.6" fill="#ef476f"/><circle cx="12" cy="4.5" r="1.6" fill="#8ecae6"/>
</svg>
)SVG";
}  // namespace WebAssets

// The page with scripts on: only the chosen kind's questions, messages beside the fields
// as they are typed, and a preview of the sheet that the download gives.
'use strict';

(function () {
  const form = document.getElementById('sheet-form');
  if (!form) return;
  document.documentElement.classList.add('scripted');
  const kind = document.getElementById('kind');
  const status = document.getElementById('status');
  const again = document.getElementById('again');
  const preview = document.getElementById('preview');
  const worksheet = document.getElementById('preview-worksheet');
  const key = document.getElementById('preview-key');
  const staleNote = document.getElementById('preview-stale');
  const sheetCode = document.getElementById('seed');
  const newProblems = document.getElementById('new-problems');
  let query = null; // the checked address of the sheet shown, seed included
  let asked = 0;
  let timer = 0;

  function showKindQuestions() {
    for (const field of form.querySelectorAll('[data-field]')) {
      const input = field.querySelector('input');
      const kinds = (input.dataset.kinds || '').split(' ');
      if (!input.dataset.kinds) continue;
      const asks = kinds.includes(kind.value);
      field.hidden = !asks;
      input.disabled = !asks;
      const range = input.dataset['range' + kind.value.charAt(0).toUpperCase() + kind.value.slice(1)];
      if (asks && range) document.getElementById(input.id + '-range').textContent = range;
    }
  }

  // Only the problem choices that fit the kind and every operation asked for, and none
  // when the problems are to be drawn as the original program drew them.
  function showChoices() {
    const faithful = document.getElementById('faithful');
    const operations = document.getElementById('operation').value.split(',');
    for (const field of form.querySelectorAll('[data-fits]')) {
      const fits = field.dataset.fits.split(' ');
      const shown =
        !(faithful && faithful.checked) && operations.some((op) => fits.includes(kind.value + ':' + op));
      field.hidden = !shown;
      field.querySelector('input, select').disabled = !shown;
    }
  }

  function showError(field, message) {
    for (const error of form.querySelectorAll('p.error[id$="-error"]')) {
      const name = error.id.slice(0, -'-error'.length);
      const control = document.getElementById(name);
      const here = name === field;
      error.textContent = here ? message : '';
      if (control) {
        if (here) control.setAttribute('aria-invalid', 'true');
        else control.removeAttribute('aria-invalid');
      }
    }
    // A message about a value the form does not show goes with the form's status.
    const placed = field && document.getElementById(field + '-error');
    const general = document.getElementById('form-error');
    if (general) general.textContent = placed ? '' : message;
    return Boolean(placed);
  }

  function formQuery() {
    const params = new URLSearchParams();
    for (const [name, value] of new FormData(form)) params.append(name, value);
    return params.toString();
  }

  async function check() {
    const mine = ++asked;
    let answer;
    try {
      const response = await fetch('/check?' + formQuery());
      answer = await response.json();
    } catch (e) {
      status.textContent = 'The server does not answer; the form still works.';
      return;
    }
    if (mine !== asked) return; // a later change is on its way
    if (!answer.ok) {
      query = null;
      const placed = showError(answer.field, answer.message);
      status.textContent = placed ? '' : answer.message;
      again.hidden = true;
      markStale(true);
      return;
    }
    showError('', '');
    status.textContent = '';
    markStale(false);
    query = answer.query;
    // The sheet code shows which sheet this is; kept, it keeps the problems while only the
    // paper, the style or the keys change.
    const code = new URLSearchParams(query).get('seed');
    if (sheetCode && sheetCode.value.trim() === '' && code) sheetCode.value = code;
    if (newProblems) newProblems.hidden = false;
    document.getElementById('sheet-code-shown').textContent = code ? 'Sheet code ' + code : '';
    again.href = '/sheet.pdf?' + query;
    again.hidden = false;
    showPages(mine, query, { worksheet: 1, key: 1 }, false);
    preview.hidden = false;
    try {
      const counts = await (await fetch('/pages?' + query)).json();
      if (mine === asked) showPages(mine, query, counts, true);
    } catch (e) {
      // The first pages stay; the count is left unsaid.
    }
  }

  function plural(count, word) {
    return count + ' ' + word + (count === 1 ? '' : 's');
  }

  // Every page of the worksheet and the key, small; each opens larger on its own.
  function showPages(mine, sheet, counts, counted) {
    const pages = document.getElementById('pages');
    for (const extra of pages.querySelectorAll('figure.extra')) extra.remove();
    const names = { worksheet: 'Worksheet', key: 'Answer key' };
    for (const part of ['worksheet', 'key']) {
      const first = pages.querySelector('figure[data-part="' + part + '"]:not(.extra)');
      let after = first;
      for (let page = 1; page <= Math.max(1, counts[part]); ++page) {
        const figure = page === 1 ? first : first.cloneNode(true);
        const address = '/preview.svg?' + sheet + '&part=' + part + '&page=' + page;
        const words = names[part] + ', page ' + page + (counts[part] > 1 ? ' of ' + counts[part] : '');
        const img = figure.querySelector('img');
        if (page > 1) {
          figure.classList.add('extra');
          img.removeAttribute('id');
          figure.querySelector('a').removeAttribute('id');
          after.after(figure);
          after = figure;
        }
        figure.querySelector('a').href = address;
        img.alt = words + ' (opens larger)';
        if (img.getAttribute('src') !== address) img.src = address;
        figure.querySelector('figcaption').textContent = words;
      }
    }
    document.getElementById('page-count').textContent = counted
      ? plural(counts.worksheet, 'page') + ' + key, ' + plural(counts.key, 'page')
      : '';
  }

  // A refused value leaves the last preview in place, marked as no longer the form's sheet.
  function markStale(stale) {
    if (preview.hidden) return;
    preview.classList.toggle('stale', stale);
    staleNote.hidden = !stale;
  }

  function changed() {
    clearTimeout(timer);
    timer = setTimeout(check, 150);
  }

  // Large print only for the classroom page; the keys' own file only with the keys apart.
  function showStyleAndKeys() {
    const style = document.getElementById('style');
    const largeField = document.getElementById('large-field');
    if (style && largeField) {
      const classroom = style.value === 'classroom';
      largeField.hidden = !classroom;
      document.getElementById('large').disabled = !classroom;
    }
    const keys = document.getElementById('keys');
    const keysButton = document.getElementById('download-keys');
    if (keys && keysButton) keysButton.hidden = keys.value !== 'apart';
  }

  if (newProblems) {
    newProblems.addEventListener('click', function () {
      sheetCode.value = '';
      clearTimeout(timer);
      check();
    });
  }
  kind.addEventListener('change', showKindQuestions);
  form.addEventListener('change', showChoices);
  form.addEventListener('change', showStyleAndKeys);
  form.addEventListener('input', changed);
  form.addEventListener('change', changed);
  form.addEventListener('submit', async function (event) {
    if (!query) return; // the server answers with the page and its message
    event.preventDefault();
    if (event.submitter && event.submitter.id === 'print') {
      status.textContent = 'Sending to the printer...';
      const response = await fetch('/print', {
        method: 'POST',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
        body: query,
      });
      status.textContent = await response.text();
      // A print that failed: the same sheets, to download and print by hand.
      const download = response.headers.get('X-Tabulon-Download');
      if (download) {
        const link = document.createElement('a');
        link.href = download;
        link.textContent = 'Download the same sheets';
        status.append(' ', link);
      }
      return;
    }
    const keysOnly = event.submitter && event.submitter.id === 'download-keys';
    window.location.href = (keysOnly ? '/keys.pdf?' : '/sheet.pdf?') + query;
  });
  showKindQuestions();
  showChoices();
  showStyleAndKeys();
  check();
})();

// The page's face: it reads the two names, hands them to the core in its
// worker, and shows the box that comes back, as the window does. The core
// answers in its own time, so a long fold never holds up the page.
'use strict';

(() => {
  const byId = (id) => document.getElementById(id);
  const form = byId('client');
  const boy = byId('txtBoyName');
  const girl = byId('txtGirlName');
  const calc = byId('cmdCalc');
  const dialog = byId('box');
  const text = (name) => byId(name).textContent;

  // --- the message box ---------------------------------------------------

  // Boxes to show once the open one is closed. A dialog gives the focus
  // back where it was when it closes, so that needs nothing here.
  const waiting = [];

  function open(box) {
    byId('boxTitle').textContent = box.title;
    const icon = byId('boxIcon');
    icon.className = box.icon;
    icon.setAttribute('aria-label', box.iconSpoken);
    const lines = byId('boxText');
    lines.replaceChildren();
    box.text.split('\r\n').forEach((line, i) => {
      if (i > 0) lines.append(document.createElement('br'));
      lines.append(line);
    });
    dialog.showModal();
    byId('boxOk').focus();
  }

  function show(box) {
    if (dialog.open) {
      waiting.push(box);
    } else {
      open(box);
    }
  }

  dialog.addEventListener('close', () => {
    if (waiting.length > 0) open(waiting.shift());
  });

  const errorBox = (iconName, icon, message) =>
    ({ title: text('kErrorTitle'), icon, iconSpoken: text(iconName), text: text(message) });

  // --- the core ----------------------------------------------------------

  let core = null;
  let busy = false;

  function setBusy(value) {
    busy = value;
    if (value) {
      calc.setAttribute('aria-disabled', 'true');
    } else {
      calc.removeAttribute('aria-disabled');
    }
  }

  function coreFailed() {
    if (core) core.terminate();
    core = null;
    setBusy(false);
    show(errorBox('kCriticalIcon', 'critical', 'kCoreFailed'));
  }

  function startCore() {
    try {
      const script = new Blob([text('core')], { type: 'text/javascript' });
      core = new Worker(URL.createObjectURL(script));
      core.onerror = (event) => {
        event.preventDefault();
        coreFailed();
      };
    } catch (error) {
      coreFailed();
    }
  }

  // A press while the core is folding is a press on a busy button: it does nothing.
  function calculate() {
    if (busy) return;
    if (!core) {
      coreFailed();
      return;
    }
    // Read now: what is typed during the fold belongs to the next press.
    const names = { boy: boy.value, girl: girl.value };
    setBusy(true);
    core.onmessage = (event) => {
      setBusy(false);
      history.replaceState(null, '', '?' + share.linkQuery(names.boy, names.girl));
      if (event.data) show(event.data);
    };
    core.postMessage(names);
  }

  // The button and Enter in either box both submit the form.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    calculate();
  });

  startCore();

  const link = share.readLink(location.search);
  if (link && link.refusal) {
    show(errorBox('kWarningIcon', 'warning', link.refusal));
  } else if (link) {
    boy.value = link.boy;
    girl.value = link.girl;
    // A core that could not start has said so already.
    if (core) calculate();
  }
})();

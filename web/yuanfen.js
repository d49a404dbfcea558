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

  // --- the link to share ----------------------------------------------

  // Longer links than this, common servers refuse (414), so none is offered.
  const kLongestLink = 8192;
  const shareBlock = byId('share');
  const shareButton = byId('cmdShare');
  const shareStatus = byId('shareStatus');
  const canShare = typeof navigator.share === 'function';
  let offered = null;
  shareButton.textContent = text(canShare ? 'kShare' : 'kCopyLink');

  // After a calculation: the address carries the names, and the page offers
  // it; one too long for a server is neither written nor offered.
  function offerLink(names) {
    const query = '?' + share.linkQuery(names.boy, names.girl);
    const address = location.href.replace(/[?#].*$/, '') + query;
    shareBlock.hidden = false;
    if (address.length > kLongestLink) {
      offered = null;
      history.replaceState(null, '', location.pathname);
      shareButton.hidden = true;
      shareStatus.textContent = text('kLinkTooLongToShare');
    } else {
      offered = address;
      history.replaceState(null, '', query);
      shareButton.hidden = false;
      shareStatus.textContent = '';
    }
  }

  async function shareLink() {
    const address = offered;
    if (!address) return;
    if (canShare) {
      try {
        await navigator.share({ title: document.title, url: address });
        return;
      } catch (error) {
        // Dismissed by the user; any other refusal falls back to copying.
        if (error.name === 'AbortError') return;
      }
    }
    try {
      await navigator.clipboard.writeText(address);
      shareStatus.textContent = text('kLinkCopied');
    } catch (error) {
      shareStatus.textContent = text('kCopyFailed');
    }
  }

  shareButton.addEventListener('click', shareLink);

  // --- the core ----------------------------------------------------------

  // How long the core may take to say it is ready, or to answer: far beyond
  // the longest fold on a slow phone. A core silent for longer has failed.
  const kCoreBound = 10000;

  let core = null; // the worker, until it fails
  let ready = false; // it has said so
  let asked = null; // the names it folds, or will once it is ready
  let watchdog = 0;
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
    clearTimeout(watchdog);
    if (core) core.terminate();
    core = null;
    asked = null;
    setBusy(false);
    show(errorBox('kCriticalIcon', 'critical', 'kCoreFailed'));
  }

  function watch() {
    clearTimeout(watchdog);
    watchdog = setTimeout(coreFailed, kCoreBound);
  }

  function ask() {
    core.postMessage(asked);
    watch();
  }

  function answered(event) {
    clearTimeout(watchdog);
    if (!ready) {
      ready = true;
      if (asked) ask();
      return;
    }
    const names = asked;
    asked = null;
    setBusy(false);
    offerLink(names);
    if (event.data) show(event.data);
  }

  function startCore() {
    try {
      const script = new Blob([text('core')], { type: 'text/javascript' });
      core = new Worker(URL.createObjectURL(script));
      core.onerror = (event) => {
        event.preventDefault();
        coreFailed();
      };
      core.onmessage = answered;
      watch();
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
    asked = { boy: boy.value, girl: girl.value };
    setBusy(true);
    if (ready) ask();
  }

  // The button and Enter in either box both submit the form.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    calculate();
  });

  startCore();

  // Over http(s), the site can be installed and keeps itself for visits with
  // no network; a page opened from a folder could fetch neither the manifest
  // nor a worker.
  if (location.protocol.startsWith('http')) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'yuanfen.webmanifest';
    document.head.append(manifest);
    // Without a service worker the page still works online, which is all it loses.
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }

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

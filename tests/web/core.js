// The core as the page ships it: the worker script inside the built
// index.html, loaded under node, where it exports calculate(boy, girl).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

// The calculate of the core inside the page at pagePath.
function loadCore(pagePath) {
  const page = fs.readFileSync(pagePath, 'utf8');
  const found = /<script type="text\/js-worker" id="core">([\s\S]*?)<\/script>/.exec(page);
  if (!found) throw new Error(`${pagePath} holds no core script`);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'yuanfen-core-'));
  const file = path.join(scratch, 'core.js');
  fs.writeFileSync(file, found[1]);
  try {
    return require(file).calculate;
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = { loadCore };

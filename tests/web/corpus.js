// The core compiled to WebAssembly, as the page ships it, against the native
// yuanfen-cli --jsonl on one corpus: every UTF-16 code unit in several
// settings, the edge names, and seeded random pairs. Every line must agree:
// no box where the command line shows none, else the same title, icon and
// text.
// Usage: node corpus.js SITE/index.html YUANFEN_CLI
'use strict';

const { spawnSync } = require('child_process');
const { loadCore } = require('./core.js');

const [pagePath, cli] = process.argv.slice(2);
if (!cli) {
  console.error('usage: node corpus.js SITE/index.html YUANFEN_CLI');
  process.exit(2);
}

const pairs = [];
const add = (boy, girl) => pairs.push([boy, girl]);
const unit = (u) => String.fromCharCode(u);

// Every code unit alone, inside a Latin name, beside a Chinese one, and
// between letters.
for (let u = 0; u <= 0xffff; ++u) {
  const c = unit(u);
  add(c, c);
  add('TOM', 'M' + c + 'RY');
  add('张' + c, '李四');
  add(c + 'a', 'b' + c);
}

const repeat = (s, n) => s.repeat(n);
// Empty names, names of strip characters only, and "?" in its forms.
add('', '');
add('', 'MARY');
add('TOM', '');
add(' ', 'MARY');
add('0123456789', '李四');
add('～！·＃￥％……——＊（）', '张三');
add('!"#$%&\'()*+,-./:;<=>@[\\]^_`{|}~', 'MARY');
add('?', '?');
add('？', '？');
add('?', 'MARY');
add('张?', '李四');
add('TOM?', 'MARY');
// The fold's limit: 32768 letters; 啊 is "a", one letter each.
for (const n of [32766, 32767, 32768, 32769]) {
  add(repeat('A', n - 1), 'B');
  add(repeat('A', Math.floor(n / 2)), repeat('B', n - Math.floor(n / 2)));
  add(repeat('啊', n - 1), '阿');
}
// The longest names the page's boxes take, in both scripts.
add(repeat('Z', 32767), repeat('Y', 32767));
add(repeat('张', 32767), repeat('李', 32767));
add(repeat('庄', 32767), 'A');
// Lone surrogates, high and low, alone and among letters; a real pair.
add('\ud800', 'MARY');
add('TOM', '\udfff');
add('\udc00\ud800', '李四');
add('A\ud800B', 'C');
add('张\udbff', '李\udc00');
add('\ud83d\ude00', '李四');
// Each way to the merge error: one name Latin, a Latin name with a mark
// or a blank inside, no letters at all, too many letters.
add('TOM', '李四');
add('张三', 'MARY');
add('TO M', 'MARY');
add('TOM', 'MA-RY');
add('龘', '齉');
add(repeat('A', 40000), 'B');
add('TOMé', 'MARY');
add('Ｔｏｍ', 'Ｍａｒｙ');
// Line ends and NUL inside names.
add('TOM\n', 'MARY');
add('TOM\r\n', 'MA\rRY');
add('\u0000', 'A\u0000');

// Seeded random pairs from pools that mix the scripts on purpose.
let seed = 0x2545f491;
const random = (n) => {
  seed ^= seed << 13;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  return (seed >>> 0) % n;
};
const pools = [
  'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz',
  '张三李四王五赵六梁山伯祝英台罗密欧朱丽叶啊阿爱安',
  ' 0123456789!?？～！·，。、',
];
const randomName = () => {
  let name = '';
  for (let i = random(12); i > 0; --i) {
    const pick = random(10);
    if (pick < 4) name += pools[0][random(pools[0].length)];
    else if (pick < 7) name += pools[1][random(pools[1].length)];
    else if (pick < 9) name += pools[2][random(pools[2].length)];
    else name += unit(0x4e00 + random(0x9fa5 - 0x4e00));
  }
  return name;
};
for (let i = 0; i < 60000; ++i) add(randomName(), randomName());

// JSON.stringify writes a lone surrogate as a \u escape, which the command
// line takes as that code unit.
const input = pairs.map(([boy, girl]) => JSON.stringify({ boy, girl }) + '\n').join('');
const run = spawnSync(cli, ['--jsonl'], { input, maxBuffer: 1 << 30, encoding: 'utf8' });
if (run.error || run.status !== 0) {
  console.error(`${cli} --jsonl failed: ${run.error || 'exit status ' + run.status}`);
  console.error(run.stderr);
  process.exit(1);
}
const lines = run.stdout.split('\n');
if (lines.pop() !== '' || lines.length !== pairs.length) {
  console.error(`${pairs.length} lines in, ${lines.length} out`);
  process.exit(1);
}

const calculate = loadCore(pagePath);
const shown = (name) => JSON.stringify(name.length > 40 ? name.slice(0, 40) + '…' : name);
let differences = 0;
const outcomes = {};
pairs.forEach(([boy, girl], i) => {
  const expected = JSON.parse(lines[i]);
  outcomes[expected.outcome] = (outcomes[expected.outcome] || 0) + 1;
  const box = calculate(boy, girl);
  const same = expected.outcome === 'none' ? box === null
    : box !== null && ['result', 'merge-error'].includes(expected.outcome) &&
      box.title === expected.title && box.icon === expected.icon && box.text === expected.text;
  if (!same && ++differences <= 10) {
    console.error(`line ${i + 1}: ${shown(boy)} and ${shown(girl)}:\n` +
      `  yuanfen-cli: ${lines[i]}\n  wasm:        ${JSON.stringify(box)}`);
  }
});
console.log(`${pairs.length} pairs (${JSON.stringify(outcomes)}), ${differences} differences`);
process.exit(differences === 0 ? 0 : 1);

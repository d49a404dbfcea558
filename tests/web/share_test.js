// The shared link's names, both ways, on the page's own share.js: the query
// a pair of names gives, and what a query gives back, refusals included.
// Usage: node share_test.js SITE/share.js
'use strict';

const assert = require('assert');
const share = require(require('path').resolve(process.argv[2]));

let failures = 0;
const check = (what, run) => {
  try {
    run();
  } catch (error) {
    ++failures;
    console.error(`FAILED ${what}: ${error.message}`);
  }
};

// Names, the query they make, literally, and back.
const roundTrips = [
  ['张三', '李四', 'boy=%E5%BC%A0%E4%B8%89&girl=%E6%9D%8E%E5%9B%9B'],
  ['Romeo', 'Juliet', 'boy=Romeo&girl=Juliet'],
  ['', '', 'boy=&girl='],
  ['A B', 'a+b&c=d', 'boy=A%20B&girl=a%2Bb%26c%3Dd'],
  ['\ufeffTOM', 'MARY', 'boy=%EF%BB%BFTOM&girl=MARY'],
  ['😀', '李四', 'boy=%F0%9F%98%80&girl=%E6%9D%8E%E5%9B%9B'],
  // Lone surrogates as WTF-8: high, low, both orders, at either end.
  ['\ud800', 'MARY', 'boy=%ED%A0%80&girl=MARY'],
  ['TOM', '\udfff', 'boy=TOM&girl=%ED%BF%BF'],
  ['\udc00\ud800', 'x', 'boy=%ED%B0%80%ED%A0%80&girl=x'],
  ['A\udbffB', '\ud83d', 'boy=A%ED%AF%BFB&girl=%ED%A0%BD'],
  // A lone high surrogate before a real pair stays lone.
  ['\ud800\ud83d\ude00', 'x', 'boy=%ED%A0%80%F0%9F%98%80&girl=x'],
  // Two lone lows, and two lone highs, in a row: neither pair is one.
  ['\udc00\udc00', '\udbff\udbff', 'boy=%ED%B0%80%ED%B0%80&girl=%ED%AF%BF%ED%AF%BF'],
  // Just outside the surrogates: ordinary three-byte characters.
  ['\ud7ff\udc00', '\ue000', 'boy=%ED%9F%BF%ED%B0%80&girl=%EE%80%80'],
];
for (const [boy, girl, query] of roundTrips) {
  const name = JSON.stringify([boy, girl]);
  check(`the query of ${name}`, () => assert.strictEqual(share.linkQuery(boy, girl), query));
  check(`reading back ${query}`, () => assert.deepStrictEqual(share.readLink('?' + query), { boy, girl }));
}

// Queries written by hand or by other tools.
const readings = [
  ['', null],
  ['?', null],
  ['?lang=zh', null],
  ['?boy=TOM', { boy: 'TOM', girl: '' }],
  ['?girl=MARY', { boy: '', girl: 'MARY' }],
  ['?girl=MARY&boy=TOM', { boy: 'TOM', girl: 'MARY' }],
  ['?boy=TOM&boy=BOB&girl=MARY', { boy: 'TOM', girl: 'MARY' }],
  ['?boy=A+B&girl=%e5%bc%a0', { boy: 'A B', girl: '张' }],
  ['?x=1&boy&girl=MARY', { boy: '', girl: 'MARY' }],
];
for (const [search, expected] of readings) {
  check(`reading ${search}`, () => assert.deepStrictEqual(share.readLink(search), expected));
}

// Links whose names cannot be filled in as they are.
const refusals = [
  ['?boy=%E5%BC&girl=x', 'kLinkNotUtf8'], // cut short
  ['?boy=%FF&girl=x', 'kLinkNotUtf8'],
  ['?boy=%C0%80&girl=x', 'kLinkNotUtf8'], // overlong
  ['?boy=%F4%90%80%80&girl=x', 'kLinkNotUtf8'], // beyond U+10FFFF
  ['?boy=x&girl=%ED%A0%BD%ED%B8%80', 'kLinkNotUtf8'], // a pair as two halves
  ['?boy=%ED%A0%80%ED%B0%80&girl=x', 'kLinkNotUtf8'], // the first pair there is, as two halves
  ['?boy=x&girl=%ED%AF%BF%ED%BF%BF', 'kLinkNotUtf8'], // the last one
  ['?boy=%E5%ED%A0%80&girl=x', 'kLinkNotUtf8'],
  ['?boy=%G1&girl=x', 'kLinkNotUtf8'],
  ['?boy=%4&girl=x', 'kLinkNotUtf8'],
  ['?boy=x&girl=%', 'kLinkNotUtf8'],
  ['?boy=张&girl=x', 'kLinkNotUtf8'], // an address escapes this itself
  ['?boy=' + 'A'.repeat(32768) + '&girl=x', 'kLinkTooLong'],
  ['?boy=x&girl=' + '%E5%BC%A0'.repeat(32768), 'kLinkTooLong'],
  ['?boy=TOM%0A&girl=x', 'kLinkLineBreak'],
  ['?boy=x&girl=MA%0DRY', 'kLinkLineBreak'],
];
for (const [search, refusal] of refusals) {
  const shown = search.length > 60 ? search.slice(0, 60) + '…' : search;
  check(`refusing ${shown}`, () => assert.deepStrictEqual(share.readLink(search), { refusal }));
}

// The longest names the boxes take still come through.
check('reading 32767 units', () => {
  const long = '%E5%BC%A0'.repeat(32767);
  assert.deepStrictEqual(share.readLink('?boy=' + long + '&girl=x'), { boy: '张'.repeat(32767), girl: 'x' });
});

const total = roundTrips.length * 2 + readings.length + refusals.length + 1;
console.log(`${total - failures} of ${total} checks passed`);
process.exit(failures === 0 ? 0 : 1);

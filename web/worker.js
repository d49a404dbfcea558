// Appended to the core's emscripten glue: the worker the page runs the core
// in, so that a long fold never holds up the page. Its first message says
// it is ready; then each message is a pair of names, and each answer the box
// to show, or null for none. Under node, for
// the tests, the same calculate is exported instead.

// The box for two names, as plain strings, or null.
function calculate(boy, girl) {
  const room = _yuanfen_names(boy.length + girl.length) >> 1;
  // Read the views only now: making room may have grown the memory.
  const units = HEAPU16;
  for (let i = 0; i < boy.length; ++i) units[room + i] = boy.charCodeAt(i);
  for (let i = 0; i < girl.length; ++i) units[room + boy.length + i] = girl.charCodeAt(i);
  const box = _yuanfen_calculate(boy.length);
  if (!box) return null;
  const words = HEAPU32.subarray(box >> 2, (box >> 2) + 8);
  const text16 = (at, size) => String.fromCharCode.apply(null, HEAPU16.subarray(at >> 1, (at >> 1) + size));
  const text8 = (at, size) => String.fromCharCode.apply(null, HEAPU8.subarray(at, at + size));
  return {
    text: text16(words[0], words[1]),
    title: text16(words[2], words[3]),
    iconSpoken: text16(words[4], words[5]),
    icon: text8(words[6], words[7]),
  };
}

if (ENVIRONMENT_IS_NODE) {
  module.exports = { calculate };
} else {
  onmessage = (event) => postMessage(calculate(event.data.boy, event.data.girl));
  // The module compiled as this script ran: the core is ready.
  postMessage('ready');
}

// The names in a shared link: ?boy=…&girl=…, URL-encoded UTF-8. UTF-8 has
// no form for a lone surrogate, which a name may hold, so one is written as
// WTF-8 does it (the three bytes UTF-8's pattern gives its code unit) and
// comes back exactly. A link that is neither is refused, never patched.
'use strict';

const share = (() => {
  const hex = (byte) => byte.toString(16).toUpperCase().padStart(2, '0');
  const isSurrogate = (unit) => unit >= 0xd800 && unit <= 0xdfff;

  // One name, percent-encoded.
  function encodeName(name) {
    let out = '';
    // Iterating by code point leaves exactly the lone surrogates single.
    for (const c of name) {
      const unit = c.charCodeAt(0);
      if (c.length === 1 && isSurrogate(unit)) {
        out += '%ED%' + hex(0x80 | ((unit >> 6) & 0x3f)) + '%' + hex(0x80 | (unit & 0x3f));
      } else {
        out += encodeURIComponent(c);
      }
    }
    return out;
  }

  // The query of the link to two names, without its "?".
  function linkQuery(boy, girl) {
    return 'boy=' + encodeName(boy) + '&girl=' + encodeName(girl);
  }

  // The bytes a query value stands for, or null when an escape is malformed.
  function bytesOf(value) {
    const bytes = [];
    for (let i = 0; i < value.length; ++i) {
      const c = value[i];
      if (c === '%') {
        const pair = value.slice(i + 1, i + 3);
        if (!/^[0-9A-Fa-f]{2}$/.test(pair)) return null;
        bytes.push(parseInt(pair, 16));
        i += 2;
      } else if (c === '+') {
        bytes.push(0x20);
      } else if (c.charCodeAt(0) < 0x80) {
        bytes.push(c.charCodeAt(0));
      } else {
        // A browser's address always escapes these; anything else is not a link.
        return null;
      }
    }
    return Uint8Array.from(bytes);
  }

  // Keeps a leading U+FEFF, which is part of a name, not a byte order mark.
  const utf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

  // The code units WTF-8 bytes spell, or null when they are not WTF-8.
  function decodeName(bytes) {
    let out = '';
    let start = 0;
    let highEnd = -1; // where the last lone high surrogate's bytes ended
    try {
      for (let i = 0; i + 2 < bytes.length; ) {
        const lone = bytes[i] === 0xed && bytes[i + 1] >= 0xa0 && bytes[i + 1] <= 0xbf &&
          bytes[i + 2] >= 0x80 && bytes[i + 2] <= 0xbf;
        if (!lone) {
          ++i;
          continue;
        }
        const unit = 0xd000 | ((bytes[i + 1] & 0x3f) << 6) | (bytes[i + 2] & 0x3f);
        // A pair spelled as two lone halves is not WTF-8: its form is UTF-8's four bytes.
        if (unit >= 0xdc00 && highEnd === i) return null;
        out += utf8.decode(bytes.subarray(start, i)) + String.fromCharCode(unit);
        i += 3;
        start = i;
        highEnd = unit < 0xdc00 ? i : -1;
      }
      return out + utf8.decode(bytes.subarray(start));
    } catch (error) {
      return null;
    }
  }

  // What a link's query (location.search) carries: { boy, girl }; or
  // { refusal } naming the text that says why its names cannot be filled in;
  // or null when it names neither.
  function readLink(search) {
    const values = { boy: null, girl: null };
    for (const part of search.replace(/^\?/, '').split('&')) {
      const equals = part.indexOf('=');
      const key = equals < 0 ? part : part.slice(0, equals);
      if (key in values && values[key] === null) values[key] = equals < 0 ? '' : part.slice(equals + 1);
    }
    if (values.boy === null && values.girl === null) return null;
    const names = [values.boy, values.girl].map((value) => {
      const bytes = bytesOf(value === null ? '' : value);
      return bytes === null ? null : decodeName(bytes);
    });
    if (names.includes(null)) return { refusal: 'kLinkNotUtf8' };
    // The window's boxes hold this much, and a single line.
    if (names.some((name) => name.length > 32767)) return { refusal: 'kLinkTooLong' };
    if (names.some((name) => /[\r\n]/.test(name))) return { refusal: 'kLinkLineBreak' };
    return { boy: names[0], girl: names[1] };
  }

  return { linkQuery, readLink };
})();

if (typeof module === 'object') module.exports = share;

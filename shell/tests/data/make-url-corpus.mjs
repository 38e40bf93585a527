// Writes url-corpus.json: what Node's built-in URL (a WHATWG URL implementation) makes of each input
// below. The shell's URL parser test compares its own results with these.
//   node shell/tests/data/make-url-corpus.mjs
// Node 20's URL departs from the URL Standard on two kinds of input, which are left out here and
// tested against the standard's answers in url_node_test.cpp instead: a non-special path ending in
// "..", and a Punycode label that decodes to ASCII only.
import { writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const schemes = ['http', 'https', 'ws', 'wss', 'ftp', 'file', 'foo', 'tolmur'];
const rests = [
  '//h/p',
  '//H:8080/p?q#f',
  '//[::1]/',
  '//1.2.3.4/',
  '//0x7f.1/',
  'h/p',
  '/p',
  '//u:p@h/',
  '//h/a/../b/./c',
  '//h/%2e/x',
  '//h:/',
  '//h/a b?c d#e f',
];

const special = [
  // ports
  'http://h:80/', 'http://h:0080/', 'https://h:443/', 'https://h:80/', 'ws://h:80/', 'wss://h:443/',
  'ftp://h:21/', 'ftp://h:22/', 'http://h:0/', 'http://h:65535/', 'http://h:65536/', 'http://h:99999999999/',
  'http://h:8x/', 'http://h: 80/', 'http://h:-1/', 'file://h:80/',
  // userinfo
  'http://user@h/', 'http://user:pass@h/', 'http://:pass@h/', 'http://user:@h/', 'http://@h/', 'http://:@h/',
  'http://a@b@h/', 'http://a:b:c@h/', 'http://us er:pa ss@h/', 'http://ü:ö@h/', 'http://a%40b@h/',
  'http://user@/', 'http://user:pass@', 'http://[::1]@h/', 'http://a/b@c/',
  // slashes and backslashes
  'http:/h/p', 'http:h/p', 'http:\\\\h\\p\\q', 'http:///h/p', 'http:////h/p', 'https:\\/h/', 'ws:/\\h/',
  'http://h\\p', 'http://h/a\\b/c',
  // paths
  'http://h', 'http://h/', 'http://h/a/b/../../..', 'http://h/a/./b/.', 'http://h/a/%2e%2E/b',
  'http://h/a/.%2e/b', 'http://h/a/%2e./b', 'http://h/..', 'http://h/.', 'http://h/a/..',
  'http://h/a//b', 'http://h//', 'http://h/%', 'http://h/%zz', 'http://h/%41', 'http://h/€', 'http://h/é',
  'http://h/"quote"', 'http://h/<>', 'http://h/`grave`', 'http://h/{braces}', 'http://h/^caret',
  'http://h/|pipe', "http://h/'apos'", 'http://h/a;b=c', 'http://h/a:b', 'http://h/@', 'http://h/[x]',
  'http://h/\u0000x', 'http://h/\u007fx', 'http://h/\u00a0x', 'http://h/\ud83d\ude00',
  'http://h/a\tb\nc\rd', '  http://h/trim  ', '\u0001http://h/\u001f',
  // query
  'http://h/?', "http://h/?a='b'", 'http://h/?a b', 'http://h/?a"b', 'http://h/?a<b>', 'http://h/?a`b',
  'http://h/?a#b', 'http://h/?a?b', 'http://h/?€', 'http://h/?%zz', 'http://h/??', 'http://h/?a=1&b=2',
  'http://h?x', 'http://h/?{}|^',
  // fragment
  'http://h/#', 'http://h/#a b', 'http://h/#a"b', 'http://h/#a<b>', 'http://h/#a`b', 'http://h/##',
  'http://h/#€', 'http://h/#a?b', 'http://h/#{}', "http://h/#'",
  // hosts
  'http://EXAMPLE.com/', 'http://example.com./', 'http://example..com/', 'http://.example.com/',
  'http://ex_ample.com/', 'http://ex-ample.com/', 'http://-example.com/', 'http://example-.com/',
  'http://ab--cd.com/', 'http://a.b.c.d.e.f/', 'http://localhost/', 'http://h%41st/', 'http://%30/',
  'http://a%2eb/', 'http://a%2fb/', 'http://a%25b/', 'http://a b/', 'http://a<b/', 'http://a>b/',
  'http://a^b/', 'http://a|b/', 'http://a%00b/', 'http://a%zzb/', 'http://a*b/', 'http://a!b/',
  'http://a$b/', 'http://a&b/', 'http://a(b)/', 'http://a+b/', 'http://a,b/', 'http://a;b/', 'http://a=b/',
  'http://a~b/', "http://a'b/", 'http://a{b}/', 'http://a`b/', 'http://a"b/',
  // IPv4
  'http://127.0.0.1/', 'http://127.1/', 'http://127.0.1/', 'http://2130706433/', 'http://0x7f000001/',
  'http://0177.0.0.1/', 'http://0x7f.0.0.1/', 'http://0X7F.1/', 'http://1.2.3.4./', 'http://1.2.3.4../',
  'http://1.2.3.4.5/', 'http://256.0.0.1/', 'http://1.256.0.1/', 'http://1.2.3.256/', 'http://1.2.65535/',
  'http://1.2.65536/', 'http://1.16777215/', 'http://1.16777216/', 'http://4294967295/',
  'http://4294967296/', 'http://0xffffffff/', 'http://0x100000000/', 'http://00000000000000000001/',
  'http://0x/', 'http://0x.0x.0/', 'http://09/', 'http://08.1/', 'http://0.0.0.0/', 'http://1.2.3.09/',
  'http://1.2.3.0x/', 'http://1.2.3.a/', 'http://a.1.2.3/', 'http://1.2.3.4a/', 'http://999999999999/',
  'http://1..2/', 'http://.1.2/', 'http://%31.%32.%33.%34/', 'http://１２７.０.０.１/', 'http://0x7f.0x0.1/',
  // IPv6
  'http://[::1]/', 'http://[::]/', 'http://[1:2:3:4:5:6:7:8]/', 'http://[1:0:0:0:0:0:0:8]/',
  'http://[1:0:0:2:0:0:0:3]/', 'http://[0:0:1:0:0:1:0:0]/', 'http://[1::]/', 'http://[::ffff:1.2.3.4]/',
  'http://[::1.2.3.4]/', 'http://[1:2:3:4:5:6:1.2.3.4]/', 'http://[ABCD::EF01]/', 'http://[0001:0db8::0]/',
  'http://[::1]:8080/', 'http://[::1]:80/', 'http://[::1', 'http://[::1]x/', 'http://[::1%25eth0]/',
  'http://[1:2:3:4:5:6:7:8:9]/', 'http://[1:2:3:4:5:6:7]/', 'http://[:1]/', 'http://[1:]/', 'http://[1:::2]/',
  'http://[1::2::3]/', 'http://[12345::]/', 'http://[::1.2.3]/', 'http://[::1.2.3.4.5]/', 'http://[::01.2.3.4]/',
  'http://[::256.2.3.4]/', 'http://[1:2:3:4:5:6:7:1.2.3.4]/', 'http://[1.2.3.4]/', 'http://[g::]/',
  'http://[]/', 'http://[ ::1]/', 'http://x[::1]/', 'http://[::ffff:0:0]/', 'http://[0:0:0:0:0:ffff:7f00:1]/',
  // IDNA
  'http://münchen.de/', 'http://MÜNCHEN.DE/', 'http://xn--mnchen-3ya.de/', 'http://XN--MNCHEN-3YA.de/',
  'http://faß.de/', 'http://straße.de/', 'http://日本語.jp/', 'http://☃.net/', 'http://💩.la/',
  'http://ｅｘａｍｐｌｅ.com/', 'http://example。com/', 'http://example．com/', 'http://a\u00adb.com/',
  'http://\u00ad/', 'http://ex%C3%A4mple.com/', 'http://%E2%98%83.net/', 'http://Ä.com/', 'http://ǅ.com/',
  'http://ﬁ.com/', 'http://Ⅻ.com/', 'http://xn--/', 'http://xn--a/', 'http://xn--ls8h/',
  'http://a.xn--ls8h.b/', 'http://\u200d.com/', 'http://a\u200db.com/', 'http://ⓐ.com/', 'http://％41.com/',
  'http://a\ufffdb/', 'http://\ufeffexample.com/', 'http://ex\u0000ample/', 'http://mañana.com/',
  'http://παράδειγμα.δοκιμή/', 'http://пример.испытание/', 'http://例子.测试/', 'http://uß.com/',
  'http://xn--u-ccb.com/', 'https://xn--nxasmq6b.com/', 'http://ab.xn--p1ai/', 'http://مثال.إختبار/',
  'ws://münchen.de/', 'ftp://münchen.de/', 'file://münchen.de/x',
  // file
  'file:', 'file:/', 'file://', 'file:///', 'file:////', 'file://localhost/x', 'file://LOCALHOST/x',
  'file://h/x', 'file://H/x', 'file:///C:/x', 'file:///C|/x', 'file://C:/x', 'file://C|/x', 'file:C:/x',
  'file:/C:/x', 'file:///C:/../..', 'file:///C:/x/../../..', 'file:\\\\h\\x', 'file:x', 'file:?q', 'file:#f',
  'file://h?q', 'file://h#f', 'file://1.2.3.4/x', 'file://[::1]/x', 'file://0x7f.1/x', 'file://h:/x',
  'file://user@h/x', 'file:///a b', 'file:///%', 'file:///x/./y/../z', 'file://a%20b/x',
  'file://localhost', 'file://münchen.de/',
];

const nonSpecial = [
  'foo:', 'foo:/', 'foo://', 'foo:///', 'foo:////', 'foo://h', 'foo://h/', 'foo://H/P', 'foo://h:0/',
  'foo://h:65535/', 'foo://h:65536/', 'foo://h:x/', 'foo://h:/', 'foo://u:p@h/', 'foo://@h/', 'foo://a b/',
  'foo://a%20b/', 'foo://a<b/', 'foo://ü/', 'foo://%zz/', 'foo://a.b.c/', 'foo://1.2.3.4/', 'foo://0x7f.1/',
  'foo://[::1]/', 'foo://[1.2.3.4]/', 'foo://[::1/', 'foo://a]b/', 'foo://h/a/../b', 'foo://h/a/%2e%2e/b',
  'foo://h/./x', 'foo://h\\x', 'foo://h/a\\b', 'foo://h/ a', 'foo://h/a?b c#d e', "foo://h/?'",
  'foo:/.//x', 'foo:/..//x', 'foo:a b', 'foo:a b ', 'foo:a?b', 'foo:a#b', 'foo:?x',
  'foo:#x', 'foo:€', 'foo:\u0000x', 'foo:a\\b', 'foo://h/€?€#€', 'foo://h/^`{}|',
  'git+ssh://git@example.com/repo.git', 'svn+ssh://u@h/x', 'a-b.c+d://h/', 'FOO://H/', 'x:', 'x://',
  'mailto:user@example.com', 'mailto:User Name <u@example.com>', 'mailto:u@example.com?subject=hi there',
  'tel:+1-555-0100', 'data:text/plain,hello world', 'data:,', 'data:text/html;base64,PGI+eDwvYj4=',
  'javascript:alert(1)', 'javascript:void(0)//comment', 'urn:isbn:0451450523', 'about:blank',
  'about:blank#top', 'blob:https://example.com/uuid', 'blob:null/uuid', 'sc:\\../', 'sc::a@example.net',
  'sc:/.', 'sc://ñ.test/', 'sc://%/', 'sc://@/', 'sc://te@s:t@/', 'sc://:/', 'sc://:12/', 'sc://\u001f!"$&\'()*+,-.;=_`{}~/',
  // deep links
  'tolmur://conversaciones/abc/', 'tolmur://auth/callback?x=1&y=2', 'tolmur://auth/callback/', 'tolmur://',
  'tolmur:foo', 'tolmur://Espacios/x#top', 'tolmur://a:8080/b', 'tolmur://a/b?', 'tolmur://a/b+c',
  'tolmur:///x', 'TOLMUR://X/Y', 'tolmur://a/%E2%82%AC', 'tolmur://a/€', 'tolmur://a/b c', 'tolmur://a//b',
  'tolmur:/x', 'tolmur://a/b?x=<', 'tolmur://user:pw@a:8080/b', 'tolmur://c/abc?m=12#x', 'tolmur://ñ/x',
  'tolmur://a b/', 'tolmur://[::1]/x', 'tolmur://auth/callback', 'tolmur:a:b', 'tolmur://a/b/../c',
];

const failures = [
  '', ' ', ':', '://x', '1http://x', '-x://h', 'http://', 'http:', 'http:/', 'http:///', 'http://?',
  'http://#', 'http://:80/', 'http://h:port/', 'https://a b/', 'ws://[::1', 'http://[::1]]/',
  'http://user:pass@', 'http://%/', 'http://h%00/', 'http://[www.example.com]/', 'http://a%2Fb/',
  'http://\u0000/', 'http://exa mple.com/', 'http://1.2.3.4.5.6/', 'http://0..0x300/',
  'http://a.b.c.09/', '\\\\h\\x', '//h/x', '/x', 'x', '?q', '#f',
];

const relative = [
  ['', 'http://example.com/a/b/c?q#f'], ['?x', 'http://example.com/a/b/c?q#f'],
  ['#y', 'http://example.com/a/b/c?q#f'], ['..', 'http://example.com/a/b/c?q#f'],
  ['../..', 'http://example.com/a/b/c?q#f'], ['../../../..', 'http://example.com/a/b/c?q#f'],
  ['./d', 'http://example.com/a/b/c?q#f'], ['d', 'http://example.com/a/b/c?q#f'],
  ['d/', 'http://example.com/a/b/c?q#f'], ['/x', 'http://example.com/a/b/c?q#f'],
  ['//other/x', 'http://example.com/a/b/c?q#f'], ['///other/x', 'http://example.com/a/b/c?q#f'],
  ['\\x', 'http://example.com/a/b/c?q#f'], ['\\\\other\\x', 'http://example.com/a/b/c?q#f'],
  ['..\\x', 'http://example.com/a/b/c?q#f'], ['%2e%2e/x', 'http://example.com/a/b/c?q#f'],
  ['d;p?y', 'http://example.com/a/b/c?q#f'], ['g?y/./x', 'http://example.com/a/b/c?q#f'],
  ['g#s/../x', 'http://example.com/a/b/c?q#f'], ['http:x', 'http://example.com/a/b/c?q#f'],
  ['http:/x', 'http://example.com/a/b/c?q#f'], ['https:x', 'http://example.com/a/b/c?q#f'],
  ['ftp:x', 'http://example.com/a/b/c?q#f'], ['HTTP:x', 'http://example.com/a/b/c?q#f'],
  [' /x ', 'http://example.com/a/b/c?q#f'], ['\t/x\n', 'http://example.com/a/b/c?q#f'],
  ['//user@/x', 'http://example.com/a/b/c?q#f'], ['//[::1]:99/', 'http://example.com/a/b/c?q#f'],
  ['€', 'http://example.com/a/b/c?q#f'], ['?€', 'http://example.com/a/b/c?q#f'],
  ['x', 'http://user:pass@example.com:8080/a'], ['//h2', 'https://user:pass@example.com:8080/a'],
  ['..', 'file:///C:/dir/file'], ['/x', 'file:///C:/dir/file'], ['D:', 'file:///C:/dir/file'],
  ['C|/x', 'file:///C:/dir/file'], ['//h/x', 'file:///C:/dir/file'], ['x', 'file:///C:/dir/file'],
  ['?q', 'file:///C:/dir/file'], ['#f', 'file:///C:/dir/file'], ['', 'file:///C:/dir/file'],
  ['..', 'file://h/a/b'], ['/..', 'file://h/a/b'], ['\\x', 'file://h/a/b'], ['file:x', 'file://h/a/b'],
  ['file:/x', 'file://h/a/b'], ['x', 'file:'], ['c', 'foo://h/a/b'], ['../c', 'foo://h/a/b'],
  ['//g', 'foo://h/a/b'], ['/g', 'foo://h/a/b'], ['?y', 'foo://h/a/b'], ['\\c', 'foo://h/a/b'],
  ['', 'foo://h/a/b?q#f'], ['x', 'foo:/a'], ['#y', 'mailto:x'], ['y', 'mailto:x'], ['?y', 'mailto:x'],
  ['', 'mailto:x#z'], ['tolmur:z', 'mailto:x'], ['x', 'tolmur://a/b'], ['../../x', 'tolmur://a/b/c'],
];

const cases = [];
for (const scheme of schemes) for (const rest of rests) cases.push([`${scheme}:${rest}`]);
for (const input of [...special, ...nonSpecial, ...failures]) cases.push([input]);
cases.push(...relative);

const seen = new Set();
const unique = cases.filter(([input, base]) => {
  const key = JSON.stringify([input, base ?? null]);
  return !seen.has(key) && seen.add(key);
});

const parts = ['href', 'protocol', 'host', 'port', 'pathname', 'search', 'hash'];
const corpus = unique.map(([input, base]) => {
  const entry = base === undefined ? { input } : { input, base };
  let url;
  try {
    url = new URL(input, base);
  } catch {
    return { ...entry, failure: true };
  }
  for (const part of parts) entry[part] = url[part];
  return entry;
});

const out = fileURLToPath(new URL('./url-corpus.json', import.meta.url));
writeFileSync(out, '[\n' + corpus.map((c) => JSON.stringify(c)).join(',\n') + '\n]\n');
console.log(`${corpus.length} cases written to ${out}`);

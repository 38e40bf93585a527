/*
 * Builds the JavaScript that links the page to the shell: one script for each of the two worlds
 * and a short snippet per shell event. A call starts in invoke, which stores its promise callbacks
 * under a numeric id and fires a cancelable event; the bridge world cancels it, adds the key,
 * posts it to the native handler and sends the reply back under the same id. Shell events go the
 * other way, from the emit function to the callbacks that listen has stored. The templates hold
 * placeholders, which the functions at the end fill in.
 */
#include "main/bridge_script.h"

#include <nlohmann/json.hpp>

#include "main/envelope_parser.h"
#include "main/web_view_policy.h"

namespace tolmur {
namespace {

// Between the worlds, on the page's window:
//   tolmur-shell-call    page -> bridge   "<id>:<{cmd, args} as JSON>"; the bridge world cancels the
//                                         event to say it took the call
//   tolmur-shell-answer  bridge -> page   "<id>:<the shell's JSON answer>"
//   tolmur-shell-event   bridge -> page   {event, payload} as JSON
// Only strings cross: a world sees another world's objects, if at all, as copies.

// The page's world. Runs before any script of the page, so the references it keeps cannot have been
// replaced. __ORIGIN__ is a JSON string literal.
constexpr std::string_view kPageTemplate = R"JS((() => {
  'use strict';
  if (window.top !== window || location.protocol + '//' + location.host !== __ORIGIN__) return;
  const dispatch = EventTarget.prototype.dispatchEvent.bind(window);
  const on = EventTarget.prototype.addEventListener.bind(window);
  const Custom = CustomEvent;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseCtor = Promise;
  const MapCtor = Map;

  const pending = new MapCtor();
  let nextCall = 1;
  on('tolmur-shell-answer', (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const colon = text.indexOf(':');
    const id = Number(text.slice(0, colon));
    const waiting = pending.get(id);
    if (!waiting) return;
    pending.delete(id);
    let answer;
    try { answer = parse(text.slice(colon + 1)); } catch (_) { waiting.reject('invalid answer from the shell'); return; }
    if (answer && answer.ok === true) waiting.resolve(answer.value === undefined ? null : answer.value);
    else waiting.reject(String(answer && answer.error !== undefined ? answer.error : 'unknown error'));
  });

  const invoke = (cmd, args = {}) => new PromiseCtor((resolve, reject) => {
    let text;
    try {
      text = stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      reject(String(error && error.message ? error.message : error));
      return;
    }
    const id = nextCall++;
    pending.set(id, { resolve, reject });
    if (dispatch(new Custom('tolmur-shell-call', { detail: id + ':' + text, cancelable: true }))) {
      pending.delete(id);
      reject('the shell is not reachable from this page');
    }
  });

  const listeners = new MapCtor();
  on('tolmur-shell-event', (event) => {
    if (typeof event.detail !== 'string') return;
    let message;
    try { message = parse(event.detail); } catch (_) { return; }
    const forEvent = message && listeners.get(message.event);
    if (!forEvent) return;
    for (const handle of [...forEvent.values()]) {
      try { handle(message.payload); } catch (error) { setTimeout(() => { throw error; }); }
    }
  });
  let nextListener = 1;
  const listen = (event, handle) => {
    const id = nextListener++;
    const name = String(event);
    return invoke('plugin:event|listen', { event: name, target: { kind: 'Any' }, handler: id }).then(() => {
      if (!listeners.has(name)) listeners.set(name, new MapCtor());
      listeners.get(name).set(id, handle);
      return () => {
        const forEvent = listeners.get(name);
        if (!forEvent || !forEvent.delete(id)) return;
        invoke('plugin:event|unlisten', { event: name, eventId: id }).catch(() => {});
      };
    });
  };

  Object.defineProperty(window, '__TOLMUR_SHELL__', {
    value: Object.freeze({ invoke, listen }),
    enumerable: true,
  });

  // The page's notifications are shown by the shell; there is nothing to ask the user for.
  class ShellNotification extends EventTarget {
    static get permission() { return 'granted'; }
    static requestPermission(callback) {
      if (typeof callback === 'function') callback('granted');
      return PromiseCtor.resolve('granted');
    }
    static get maxActions() { return 0; }
    constructor(title, options = {}) {
      super();
      const opts = options || {};
      this.title = String(title);
      this.body = opts.body === undefined ? '' : String(opts.body);
      this.tag = opts.tag === undefined ? '' : String(opts.tag);
      this.icon = opts.icon === undefined ? '' : String(opts.icon);
      this.data = opts.data === undefined ? null : opts.data;
      this.silent = opts.silent === undefined ? null : Boolean(opts.silent);
      this.onclick = null; this.onshow = null; this.onerror = null; this.onclose = null;
      const notice = { title: this.title };
      if (this.body) notice.body = this.body;
      if (this.icon) notice.icon = this.icon;
      invoke('plugin:notification|notify', { options: notice }).then(
        () => this.dispatchEvent(new Event('show')),
        () => this.dispatchEvent(new Event('error')));
    }
    dispatchEvent(event) {
      const handle = this['on' + event.type];
      if (typeof handle === 'function') handle.call(this, event);
      return super.dispatchEvent(event);
    }
    close() {}
  }
  Object.defineProperty(window, 'Notification', { value: ShellNotification, writable: true, configurable: true });
})();
)JS";

// The bridge world. __KEY__ and __ORIGIN__ are JSON string literals, __HANDLER__ names the script
// message handler, __LIMIT__ is the longest call text the shell reads, __OPENER__ names the opener's
// command and __OPEN_AFTER_CLICK_MS__ is how long after a click the page may still ask for it.
constexpr std::string_view kBridgeTemplate = R"JS((() => {
  'use strict';
  if (window.top !== window || location.protocol + '//' + location.host !== __ORIGIN__) return;
  const key = __KEY__;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[__HANDLER__];
  if (!handler) return;
  const errorText = (error) => String(error && error.message ? error.message : error);
  const post = (cmd, args) => handler.postMessage(JSON.stringify({ key, cmd, args }));

  const answer = (id, text) => window.dispatchEvent(new CustomEvent('tolmur-shell-answer', { detail: id + ':' + text }));
  const refuse = (id, text) => answer(id, JSON.stringify({ ok: false, error: text }));

  // Only the engine marks what the user did (isTrusted); a page script's click is not. A real click lets
  // the page open one outside address within the moments after it, since the address may first have to
  // come from the service. This world's listener is the first a click meets, and the page cannot reach it.
  let openAllowedUntil = -1;
  window.addEventListener('click', (event) => {
    if (event.isTrusted) openAllowedUntil = performance.now() + __OPEN_AFTER_CLICK_MS__;
  }, true);
  const takeUserClick = () => {
    const allowed = performance.now() <= openAllowedUntil;
    openAllowedUntil = -1;
    return allowed;
  };
  window.addEventListener('tolmur-shell-call', (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const colon = text.indexOf(':');
    const id = text.slice(0, colon);
    if (!/^[0-9]{1,15}$/.test(id)) return;
    event.preventDefault();
    // Measured before it is read: the shell refuses longer calls anyway.
    if (text.length - colon - 1 > __LIMIT__) { refuse(id, 'the call is too large'); return; }
    let call;
    try { call = JSON.parse(text.slice(colon + 1)); } catch (_) { refuse(id, 'unreadable call'); return; }
    if (!call || typeof call !== 'object' || typeof call.cmd !== 'string') { refuse(id, 'unreadable call'); return; }
    if (call.cmd === __OPENER__ && !takeUserClick()) { refuse(id, 'an outside address opens only after a click'); return; }
    post(call.cmd, call.args).then((reply) => answer(id, String(reply)), (error) => refuse(id, errorText(error)));
  });

  Object.defineProperty(window, '__TOLMUR_SHELL_EMIT__', {
    value: (event, payload) =>
      window.dispatchEvent(new CustomEvent('tolmur-shell-event', { detail: JSON.stringify({ event, payload }) })),
  });

  // Links the user clicks that would open a new tab go to the system's default handler instead.
  const outsideSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (!event.isTrusted || event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement && node.href);
    if (!link || !(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(link.href, location.href); } catch (_) { return; }
    if (!outsideSchemes.includes(url.protocol)) return;
    event.preventDefault();
    post(__OPENER__, { url: url.href }).catch(() => {});
  });
})();
)JS";

// Fills in every occurrence, since a placeholder may stand in a template more than once. `from`
// must not be empty: find would match at each position and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // expanded again. Replacing "a" by "aa" in "a-a" hits 0, goes on from 2, hits 3 and ends with
  // "aa-aa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Makes a complete script literal, quotes included, which is why the placeholders stand unquoted
// in the templates: tolmur becomes "tolmur". Quotes, backslashes and control characters are
// escaped, so the text cannot end the literal early. With its default settings dump throws on text
// that is not UTF-8.
std::string js_string(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

}  // namespace

// The key is left out on purpose, as this script runs among the page's own scripts. In a frame or
// on another origin the script returns at its first check, and `window.__TOLMUR_SHELL__` is not
// defined there.
std::string page_script() {
  std::string script(kPageTemplate);
  replace_all(script, "__ORIGIN__", js_string(kPageOrigin));
  return script;
}

std::string bridge_script(std::string_view key) {
  std::string script(kBridgeTemplate);
  // Later passes also scan the inserted key; the hex digits of make_invoke_key cannot contain a
  // placeholder.
  replace_all(script, "__KEY__", js_string(key));
  replace_all(script, "__ORIGIN__", js_string(kPageOrigin));
  // The web view must have registered a handler of this name in the bridge world. Otherwise the
  // script stops before it adds its listeners, the call event stays uncancelled, and invoke
  // rejects the call as not reachable.
  replace_all(script, "__HANDLER__", js_string(kBridgeHandlerName));
  // Goes in as a bare number. The script compares it with the length of the JSON text after the
  // id's colon, which JavaScript counts in UTF-16 units: "é" counts as one but takes two bytes in
  // UTF-8.
  replace_all(script, "__LIMIT__", std::to_string(kMaxEnvelopeBytes));
  // Used twice: to recognise the page's own open call, which needs a recent click, and to post a
  // clicked link, which is itself that click.
  replace_all(script, "__OPENER__", js_string(kOpenerCommand));
  // performance.now() counts milliseconds too. A click at 5000 allows an open call until 15000;
  // one at 12000 passes and sets the limit to -1, so another at 13000 is refused until the user
  // clicks again.
  replace_all(script, "__OPEN_AFTER_CLICK_MS__", std::to_string(kOpenAfterClickMs));
  return script;
}

// For the event "ready" with payload "null" the snippet ends in ("ready", null). The && makes it
// do nothing where the bridge script has not defined the function. An event without a listener at
// that moment is dropped, not kept for later.
std::string emit_script(std::string_view event, std::string_view payload_json) {
  // The payload is pasted into the source unescaped, unlike the event name, so it has to be
  // serialised JSON; raw text would break the snippet or run as script.
  return "window.__TOLMUR_SHELL_EMIT__ && window.__TOLMUR_SHELL_EMIT__(" + js_string(event) + ", " +
         std::string(payload_json) + ");";
}

}  // namespace tolmur

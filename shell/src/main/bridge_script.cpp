#include "main/bridge_script.h"

#include <nlohmann/json.hpp>

#include "main/web_view_policy.h"

namespace tolmur {
namespace {

// Runs before any script of the page, so the references it keeps cannot have been replaced.
// __KEY__ and __ORIGIN__ are JSON string literals; __HANDLER__ names the script message handler.
constexpr std::string_view kTemplate = R"JS((() => {
  'use strict';
  if (window.top !== window || location.protocol + '//' + location.host !== __ORIGIN__) return;
  const key = __KEY__;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[__HANDLER__];
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const PromiseCtor = Promise;

  const invoke = (cmd, args = {}) => new PromiseCtor((resolve, reject) => {
    let text;
    try {
      text = stringify({ key, cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      reject(String(error && error.message ? error.message : error));
      return;
    }
    post(text).then((answerText) => {
      let answer;
      try { answer = parse(answerText); } catch (_) { reject('invalid answer from the shell'); return; }
      if (answer && answer.ok === true) resolve(answer.value === undefined ? null : answer.value);
      else reject(String(answer && answer.error !== undefined ? answer.error : 'unknown error'));
    }, (error) => reject(String(error && error.message ? error.message : error)));
  });

  const listeners = new Map();
  let nextListener = 1;
  const listen = (event, handle) => {
    const id = nextListener++;
    const name = String(event);
    return invoke('plugin:event|listen', { event: name, target: { kind: 'Any' }, handler: id }).then(() => {
      if (!listeners.has(name)) listeners.set(name, new Map());
      listeners.get(name).set(id, handle);
      return () => {
        const forEvent = listeners.get(name);
        if (!forEvent || !forEvent.delete(id)) return;
        invoke('plugin:event|unlisten', { event: name, eventId: id }).catch(() => {});
      };
    });
  };

  Object.defineProperty(window, '__TOLMUR_SHELL_EMIT__', {
    value: (emitKey, event, payload) => {
      if (emitKey !== key) return;
      const forEvent = listeners.get(event);
      if (!forEvent) return;
      for (const handle of [...forEvent.values()]) {
        try { handle(payload); } catch (error) { setTimeout(() => { throw error; }); }
      }
    },
  });

  Object.defineProperty(window, '__TOLMUR_SHELL__', {
    value: Object.freeze({ key, invoke, listen }),
    enumerable: true,
  });

  // Links that would open a new tab go to the system's default handler instead.
  const outsideSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement && node.href);
    if (!link || !(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try { url = new URL(link.href, location.href); } catch (_) { return; }
    if (!outsideSchemes.includes(url.protocol)) return;
    event.preventDefault();
    invoke('plugin:opener|open_url', { url: url.href }).catch(() => {});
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

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string bridge_script(std::string_view key) {
  std::string script(kTemplate);
  replace_all(script, "__KEY__", nlohmann::json(std::string(key)).dump());
  replace_all(script, "__ORIGIN__", nlohmann::json(std::string(kPageOrigin)).dump());
  replace_all(script, "__HANDLER__", nlohmann::json(std::string(kBridgeHandlerName)).dump());
  return script;
}

std::string emit_script(std::string_view key, std::string_view event, std::string_view payload_json) {
  return "window.__TOLMUR_SHELL_EMIT__ && window.__TOLMUR_SHELL_EMIT__(" + nlohmann::json(std::string(key)).dump() +
         ", " + nlohmann::json(std::string(event)).dump() + ", " + std::string(payload_json) + ");";
}

}  // namespace tolmur

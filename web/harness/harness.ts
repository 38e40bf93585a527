// The store harness of the browser tests: the real client store on a page of its own, scriptable from
// the test through window.clientStore and window.harness. Query parameters, read before the core loads:
//   shell     put a stand-in of the desktop shell's bridge on the page first
//   secret    the refresh token the stand-in's credential store holds
//   failing   comma-separated shell commands that fail (with the text "stand-in failure")
//   media     "scripted": calls run the scripted media session of scriptedMedia.ts instead of the SDK
// The call screens are mounted only when a test asks (harness.mountCallScreens).
import { installShellStandIn, type ShellStandIn } from '../src/core/testing/shellStandIn';
import { mediaScript } from './scriptedMedia';

const params = new URLSearchParams(location.search);
let shell: ShellStandIn | null = null;
if (params.has('shell')) {
  const failures = Object.fromEntries(
    (params.get('failing') ?? '').split(',').filter(Boolean).map((cmd) => [cmd, 'stand-in failure']),
  );
  shell = installShellStandIn(window, { secret: params.get('secret'), failures });
}

async function load() {
  // Loaded only now, so that platform detection sees the stand-in.
  const [store, kv, apiError, platform, notices, preferences] = await Promise.all([
    import('../src/core/store/clientStore'),
    import('../src/core/kv'),
    import('../src/core/apiError'),
    import('../src/core/platform'),
    import('../src/core/notices'),
    import('../src/frame/preferences/personalPreferences'),
  ]);
  if (params.get('media') === 'scripted') (await import('../src/calls/mediaSession')).replaceMediaSessions(mediaScript.open);
  /** Mounts a message's attachment grid on the page with the menu and toast hosts; answers a function that unmounts it. */
  const showAttachments = async (list: import('../src/core/entities').Attachment[]) => {
    const [{ createElement, Fragment }, { createRoot }, { AttachmentsView }, { ContextMenuHost, ToastHost }] = await Promise.all([
      import('react'),
      import('react-dom/client'),
      import('../src/files/AttachmentsView'),
      import('../src/frame/overlays'),
    ]);
    const host = document.createElement('div');
    host.className = 'harness-attachments';
    document.body.append(host);
    const root = createRoot(host);
    // With the frame's menu and toast hosts, as the page has them.
    root.render(createElement(Fragment, null, createElement(AttachmentsView, { list }), createElement(ContextMenuHost), createElement(ToastHost)));
    return () => {
      root.unmount();
      host.remove();
    };
  };
  /** The call engine, loaded only when a test asks for it, as the screens load it. */
  const callEngine = () => import('../src/calls/callEngine');
  /** Puts the call screens on the page as the root and a conversation place them, with the frame's hosts. */
  const callScreens = () => import('./callScreens');
  const mountCallScreens = async (conversationId?: string) => (await callScreens()).mountCallScreens(conversationId);
  /** An event's card and a conversation's upcoming meetings (see calendar.tsx). */
  const mountCalendar = async (options: Parameters<typeof import('./calendar').mountCalendar>[0]) => {
    (await import('./calendar')).mountCalendar(options);
  };
  /** Task cards as a chat's task messages show them (see taskCards.tsx). */
  const mountTaskCards = async (...args: Parameters<typeof import('./taskCards').mountTaskCards>) => {
    (await import('./taskCards')).mountTaskCards(...args);
  };
  /** A conversation head holding the options popover and the counters bar (see headerBar.tsx). */
  const mountHeaderBar = async (...args: Parameters<typeof import('./headerBar').mountHeaderBar>) => {
    (await import('./headerBar')).mountHeaderBar(...args);
  };
  /** System messages as the conversation renders them, live or from history (see noticeCards.tsx). */
  const mountNoticeCards = async (...args: Parameters<typeof import('./noticeCards').mountNoticeCards>) => {
    (await import('./noticeCards')).mountNoticeCards(...args);
  };
  /** The mail reader's cleaning of mail HTML, run in the browser's own parser. */
  const cleanMailHtml = async (html: string) => (await import('../src/mail/mailHtml')).cleanMailHtml(html);
  /** The WhatsApp account list the chat panes share. */
  const loadWaAccountsShared = async (force?: boolean) => (await import('../src/mail/waAccounts')).loadWaAccountsShared(force);
  const mountGuestCall = async (target: { token?: string; room?: string }) => (await callScreens()).mountGuestCall(target);
  const harness = {
    clientStore: store.clientStore,
    ClientStore: store.ClientStore,
    shell,
    openKvStore: kv.openKvStore,
    MemoryKvStore: kv.MemoryKvStore,
    ApiError: apiError.ApiError,
    platform: platform.platform,
    deviceName: platform.deviceName,
    isDesktop: platform.isDesktop,
    /** Where the store's notices go; a test puts its own handler in it. */
    noticeHandler: notices.noticeHandler,
    /** The holder of the account's personal preferences, with its one save queue. */
    setConversationPreference: preferences.setConversationPreference,
    callEngine,
    callScreens,
    mountCallScreens,
    mountCalendar,
    mountTaskCards,
    mountHeaderBar,
    mountNoticeCards,
    mountGuestCall,
    mediaScript,
    showAttachments,
    cleanMailHtml,
    loadWaAccountsShared,
  };
  Object.assign(window, { clientStore: store.clientStore, harness });
  return harness;
}

export type Harness = Awaited<ReturnType<typeof load>>;

declare global {
  interface Window {
    harnessReady: Promise<Harness>;
    harness?: Harness;
    clientStore?: Harness["clientStore"];
  }
}

window.harnessReady = load();

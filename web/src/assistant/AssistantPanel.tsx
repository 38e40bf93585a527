import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent } from 'react';
import { ApiError } from '../core/apiError';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, errorText, translate } from '../frame/i18n';
import { isFreeEscape, Modal } from '../frame/overlays';
import { navigate, withBase } from '../frame/router';
import {
  assistantReleaseEvent, assistantTimeZone, confirmableActions, minRecordingBytes, patchAction, pendingActions, requestMessages, sendableTurn, sendConfirmPattern,
  voiceInputSupported, type AssistantTurn, type ProposedAction,
} from './assistantRules';
import { loadAssistantTurns, saveAssistantTurns, setSpeakReplies, speakRepliesOn } from './assistantStorage';
import { ProposedActionCard } from './ProposedActionCard';
import { cancelSpeech, speakReply } from './speech';
import { VoiceCapture } from './voiceCapture';
import './assistant.css';
import { firstName, useSessionGuard } from '../frame/kit';


const sentAtOnce = ['ai.s.report', 'ai.s.pending', 'ai.s.due'];
const putInBox = ['ai.s.write', 'ai.s.group', 'ai.s.meeting', 'ai.s.issue', 'ai.s.cancel'];

interface SendOptions {
  voice?: boolean;
  /** Sends the last user turn again without adding it a second time. */
  retry?: boolean;
}

interface Failure {
  text: string;
  /** A failed turn request, which the retry sends again. */
  turn: boolean;
}

interface ConsentStep {
  voice: boolean;
  run: () => void;
}

export interface AssistantPanelProps {
  userId: string;
  listenOnOpen: boolean;
  onClose: () => void;
}

/** The floating assistant: its history, the request box, voice input and the proposed actions. */
export function AssistantPanel({ userId, listenOnOpen, onClose }: AssistantPanelProps) {
  const name = useClientStore((s) => s.data?.me.name ?? '');
  const [turns, setTurnsState] = useState<AssistantTurn[]>(() => loadAssistantTurns(userId));
  const [draft, setDraft] = useState('');
  const [busy, setBusy] = useState(false);
  const [listening, setListening] = useState(false);
  const [transcribing, setTranscribing] = useState(false);
  const [failure, setFailure] = useState<Failure | null>(null);
  const [consent, setConsent] = useState<ConsentStep | null>(null);
  const [speakOn, setSpeakOn] = useState(speakRepliesOn);

  const turnsRef = useRef(turns);
  const busyRef = useRef(false);
  const aliveRef = useRef(true);
  const grants = useRef({ text: false, voice: false });
  const captureRef = useRef<VoiceCapture | null>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const boxRef = useRef<HTMLTextAreaElement>(null);
  const speakRef = useRef(speakOn);
  speakRef.current = speakOn;
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const voiceOk = voiceInputSupported();

  /** Taken before a request: whether its answer may still change the panel (open, same session). */
  const guardNow = useSessionGuard();

  const setTurns = (change: (list: AssistantTurn[]) => AssistantTurn[]) => {
    const next = change(turnsRef.current);
    turnsRef.current = next;
    setTurnsState(next);
    saveAssistantTurns(userId, next);
  };
  const append = (turn: Omit<AssistantTurn, 'at'>) => setTurns((list) => [...list, { ...turn, at: Date.now() }]);
  const patch = (id: string, change: Partial<ProposedAction>) => setTurns((list) => patchAction(list, id, change));
  const answer = (text: string, fromVoice: boolean) => {
    if (fromVoice || speakRef.current) speakReply(text);
  };

  const runAction = async (a: ProposedAction, text?: string): Promise<void> => {
    if (!a.token) return;
    const stillHere = guardNow();
    patch(a.id, { status: 'done', error: null, ...(text ? { text } : {}) });
    try {
      const result = await clientStore.request<{ undoToken?: string; link?: string } | null>('/assistant/run', {
        method: 'POST',
        json: text ? { token: a.token, text } : { token: a.token },
      });
      if (!stillHere()) return;
      patch(a.id, { token: undefined, undoToken: result?.undoToken, ...(result?.link ? { link: result.link } : {}) });
    } catch (error) {
      if (stillHere()) patch(a.id, { status: 'failed', error: errorText(error) });
    }
  };

  const undoAction = async (a: ProposedAction) => {
    if (!a.undoToken) return;
    const stillHere = guardNow();
    try {
      await clientStore.request('/assistant/run', { method: 'POST', json: { token: a.undoToken } });
      if (stillHere()) patch(a.id, { status: 'undone', undoToken: undefined });
    } catch (error) {
      if (stillHere()) patch(a.id, { error: errorText(error) });
    }
  };

  const discard = (a: ProposedAction) => patch(a.id, { status: 'undone', token: undefined });

  const send = (raw: string, options: SendOptions = {}): void => {
    const text = raw.trim();
    if (!text || busyRef.current) return;
    if (!grants.current.text) {
      setConsent({ voice: false, run: () => send(raw, options) });
      return;
    }
    setFailure(null);
    setDraft('');
    const fromVoice = options.voice === true;
    const confirmable = options.retry ? [] : confirmableActions(turnsRef.current);
    if (confirmable.length > 0 && sendConfirmPattern.test(text)) {
      append({ role: 'user', content: text });
      const stillHere = guardNow();
      void Promise.all(confirmable.map((a) => runAction(a))).then(() => {
        if (!stillHere()) return;
        const reply = confirmable.length === 1 ? translate('ai.sentOne') : translate('ai.sentAll', { n: confirmable.length });
        append({ role: 'assistant', content: reply });
        answer(reply, fromVoice);
      });
      return;
    }
    if (!options.retry) append({ role: 'user', content: text });
    void askTurn(fromVoice);
  };

  const askTurn = async (fromVoice: boolean) => {
    const stillHere = guardNow();
    busyRef.current = true;
    setBusy(true);
    try {
      const result = await clientStore.request<{ reply?: string; actions?: ProposedAction[]; suggestions?: string[] }>('/assistant/turn', {
        method: 'POST',
        json: { aiConsent: true, messages: requestMessages(turnsRef.current), timezone: assistantTimeZone(), lang: currentLanguage() },
      });
      if (!stillHere()) return;
      const reply = result?.reply ?? '';
      const turn: Omit<AssistantTurn, 'at'> = { role: 'assistant', content: reply, actions: result?.actions ?? [], suggestions: result?.suggestions ?? [] };
      // An answer with nothing in it is not kept: the user's turn stays last, with its retry.
      if (!sendableTurn(turn)) {
        setFailure({ text: translate('ai.unavailable'), turn: true });
        return;
      }
      append(turn);
      if (reply) answer(reply, fromVoice);
    } catch (error) {
      if (!stillHere()) return;
      setFailure({ text: error instanceof ApiError && error.status === 503 ? translate('ai.unavailable') : errorText(error), turn: true });
    } finally {
      busyRef.current = false;
      if (aliveRef.current) setBusy(false);
    }
  };

  const transcribe = async (recording: Blob) => {
    const stillHere = guardNow();
    setTranscribing(true);
    try {
      const result = await clientStore.request<{ text?: string } | null>(`/assistant/transcribe?lang=${currentLanguage()}`, {
        method: 'POST',
        body: recording,
        headers: { 'content-type': 'application/octet-stream', 'x-file-type': recording.type, 'x-ai-consent': '1' },
      });
      if (!stillHere()) return;
      setTranscribing(false);
      const heard = (result?.text ?? '').trim();
      if (heard) send(heard, { voice: true });
      else setFailure({ text: translate('ai.heardNothing'), turn: false });
    } catch (error) {
      if (!stillHere()) return;
      setTranscribing(false);
      setFailure({ text: error instanceof ApiError && error.status === 503 ? translate('ai.voiceUnavailable') : errorText(error), turn: false });
    }
  };

  const startVoice = (): void => {
    if (!voiceOk || captureRef.current) return;
    if (!grants.current.voice) {
      setConsent({ voice: true, run: startVoice });
      return;
    }
    cancelSpeech();
    setFailure(null);
    setListening(true);
    const capture = new VoiceCapture({
      onRecorded: (recording) => {
        captureRef.current = null;
        setListening(false);
        if (recording.size >= minRecordingBytes) void transcribe(recording);
      },
      onFailed: (key) => {
        captureRef.current = null;
        setListening(false);
        setFailure({ text: translate(key), turn: false });
      },
    });
    captureRef.current = capture;
    void capture.start();
  };
  const stopVoice = () => captureRef.current?.stop();

  const allow = () => {
    if (!consent) return;
    grants.current.text = true;
    if (consent.voice) grants.current.voice = true;
    setConsent(null);
    consent.run();
  };

  // Opening: listen at once after a long press, else the box takes the keys. Closing gives back the
  // microphone, stops speaking and drops every answer still on its way.
  const startRef = useRef(startVoice);
  startRef.current = startVoice;
  useEffect(() => {
    aliveRef.current = true;
    if (listenOnOpen && voiceInputSupported()) startRef.current();
    else boxRef.current?.focus();
    return () => {
      aliveRef.current = false;
      captureRef.current?.release();
      captureRef.current = null;
      cancelSpeech();
    };
  }, [listenOnOpen]);

  useEffect(() => {
    const release = () => captureRef.current?.stop();
    window.addEventListener(assistantReleaseEvent, release);
    return () => window.removeEventListener(assistantReleaseEvent, release);
  }, []);

  const consentShown = consent !== null;
  useEffect(() => {
    if (consentShown) return;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (isFreeEscape(event)) closeRef.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [consentShown]);

  useEffect(() => {
    const list = listRef.current;
    if (list && typeof list.scrollTo === 'function') list.scrollTo({ top: list.scrollHeight, behavior: 'smooth' });
  }, [turns, busy, transcribing]);

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    send(draft);
  };
  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) submit(event);
  };
  const toggleSpeak = () => {
    const on = !speakOn;
    setSpeakOn(on);
    setSpeakReplies(on);
    if (!on) cancelSpeech();
  };
  const clear = () => {
    setTurns(() => []);
    setFailure(null);
  };
  const quickPrompt = (key: string) => {
    const text = translate(key);
    if (sentAtOnce.includes(key)) {
      send(text);
      return;
    }
    setDraft(text.replace(/…$/, ' '));
    boxRef.current?.focus();
  };

  const last = turns[turns.length - 1];
  const quiet = !busy && !transcribing && !listening;
  const chips = quiet && last?.role === 'assistant' ? (last.suggestions ?? []) : [];
  const pending = pendingActions(turns);
  const myFirstName = firstName(name);

  return (
    <>
      <div className="qx-scrim" onClick={onClose} />
      <section className="qx-panel" role="dialog" aria-label={translate('ai.title')}>
        <header className="qx-head">
          <img className="qx-head-mark" src={withBase('/qx-mark.svg')} alt="" width={30} height={30} draggable={false} />
          <div className="grow">
            <b>{translate('ai.title')}</b>
            <div className="small muted">{translate('ai.subtitle')}</div>
          </div>
          <button type="button" className="icon-btn" aria-label={translate(speakOn ? 'ai.speakOff' : 'ai.speakOn')} title={translate(speakOn ? 'ai.speakOff' : 'ai.speakOn')} onClick={toggleSpeak}>
            {speakOn ? '🔊' : '🔇'}
          </button>
          {turns.length > 0 ? (
            <button type="button" className="icon-btn" aria-label={translate('ai.clear')} title={translate('ai.clear')} onClick={clear}>
              ⟲
            </button>
          ) : null}
          <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={onClose}>
            ✕
          </button>
        </header>
        <div ref={listRef} className="qx-list">
          {turns.length === 0 ? (
            <div className="qx-empty">
              <p className="qx-hello">{translate('ai.hello', { name: myFirstName })}</p>
              <p className="muted">{translate('ai.intro')}</p>
              <div className="qx-prompts">
                {[...sentAtOnce, ...putInBox].map((key) => (
                  <button key={key} type="button" className="qx-chip" onClick={() => quickPrompt(key)}>
                    {translate(key)}
                  </button>
                ))}
              </div>
              {voiceOk ? <p className="small muted">{translate('ai.voiceHint')}</p> : null}
            </div>
          ) : null}
          {turns.map((turn, index) => (
            <div key={`${turn.at}-${index}`} className={`qx-turn is-${turn.role}`}>
              {turn.content ? <div className="qx-bubble">{turn.content}</div> : null}
              {(turn.actions ?? []).map((a) => (
                <ProposedActionCard
                  key={a.id}
                  a={a}
                  onRun={(text) => void runAction(a, text)}
                  onUndo={() => void undoAction(a)}
                  onDiscard={() => discard(a)}
                  onOpen={() => {
                    if (!a.link) return;
                    navigate(a.link);
                    onClose();
                  }}
                  onRedo={() => {
                    discard(a);
                    send(translate('ai.redoAsk', { name: a.target }));
                  }}
                />
              ))}
            </div>
          ))}
          {transcribing ? (
            <div className="qx-turn is-user">
              <div className="qx-bubble muted">{translate('ai.transcribing')}</div>
            </div>
          ) : null}
          {busy ? (
            <div className="qx-turn is-assistant" role="status" aria-label={translate('common.wait')}>
              <div className="qx-bubble qx-dots" aria-hidden="true">
                <span />
                <span />
                <span />
              </div>
            </div>
          ) : null}
          {failure ? (
            <p className="qx-failure error small" role="alert">
              <span>{failure.text}</span>
              {failure.turn && last?.role === 'user' ? (
                <button type="button" className="link-btn" onClick={() => send(last.content, { retry: true })}>
                  {translate('ai.retry')}
                </button>
              ) : null}
            </p>
          ) : null}
          {pending.length > 1 ? (
            <button type="button" className="btn small primary qx-send-all" onClick={() => pending.forEach((a) => void runAction(a))}>
              {translate('ai.sendAll', { n: pending.length })}
            </button>
          ) : null}
          {chips.length > 0 ? (
            <div className="qx-prompts">
              {chips.map((chip) => (
                <button key={chip} type="button" className="qx-chip" onClick={() => send(chip)}>
                  {chip}
                </button>
              ))}
            </div>
          ) : null}
        </div>
        {listening ? (
          <div className="qx-listening" role="status">
            <span className="qx-rec" aria-hidden="true" />
            <span className="grow">{translate('ai.listening')}</span>
            <button type="button" className="btn small" onClick={stopVoice}>
              {translate('ai.stop')}
            </button>
          </div>
        ) : null}
        <form className="qx-form" onSubmit={submit}>
          <textarea
            ref={boxRef}
            rows={1}
            value={draft}
            placeholder={translate('ai.placeholder')}
            aria-label={translate('ai.placeholder')}
            onChange={(event) => setDraft(event.target.value)}
            onKeyDown={onKey}
          />
          {draft.trim() || !voiceOk ? (
            <button type="submit" className="icon-btn qx-send" aria-label={translate('ai.send')} disabled={busy || !draft.trim()}>
              ↑
            </button>
          ) : (
            <button
              type="button"
              className={`icon-btn qx-mic${listening ? ' is-on' : ''}`}
              aria-label={translate(listening ? 'ai.stop' : 'ai.talk')}
              disabled={transcribing}
              onClick={listening ? stopVoice : startVoice}
            >
              🎤
            </button>
          )}
        </form>
      </section>
      {consent ? (
        <Modal title={translate('ai.qxConsentTitle')} onClose={() => setConsent(null)}>
          <div className="qx-consent">
            <p>{translate('ai.qxDisclosure')}</p>
            {consent.voice ? <p>{translate('ai.qxVoiceDisclosure')}</p> : null}
            <p className="small muted">{translate('ai.qxConsentScope')}</p>
            <div className="row qx-consent-buttons">
              <button type="button" className="btn" onClick={() => setConsent(null)}>
                {translate('common.cancel')}
              </button>
              <button type="button" className="btn primary" onClick={allow}>
                {translate('ai.qxAllow')}
              </button>
            </div>
          </div>
        </Modal>
      ) : null}
    </>
  );
}

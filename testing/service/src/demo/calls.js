// The demo's call history: calls of the last days in Ana's chats, one she missed this morning and one
// with its summary and transcript; Bruno and Carla see those of the chats they share.

// The slices this layer fills.
import '../routes/call-history.js';
import { defineDemoLayer, state } from '../state.js';
import { call } from '../records.js';
import { findPerson } from '../directory.js';
import { chats, demoClock, demoId, who } from './base.js';

const DAY = 1440;

// [n, chat, kind, started by, minutes ago, seconds it lasted, who took part, extras]
const CALLS = [
  [1, 'lucia', 'audio', 'lucia', 95, 25, ['lucia'], { missedBy: [who.ana] }],
  [2, 'flota', 'video', 'bruno', DAY + 120, 1260, ['bruno', 'ana', 'mateo'], {
    summary: 'Se reprograma la ruta por Ibagué mientras siga cerrada La Línea.\nBruno avisa a los clientes del jueves.',
    segments: [
      ['mateo', 3000, 'La Línea sigue cerrada hasta el viernes.'],
      ['ana', 41000, 'Entonces salimos por Ibagué, aunque sea más largo.'],
      ['bruno', 78000, 'Yo les aviso a los clientes del jueves.'],
    ],
  }],
  [3, 'aduanas', 'video', 'carla', 2 * DAY + 300, 900, ['carla', 'ana', 'mariana'], {}],
  [4, 'bruno', 'audio', 'ana', 3 * DAY + 60, 240, ['ana', 'bruno'], {}],
  [5, 'valentina', 'audio', 'valentina', 4 * DAY + 30, 400, ['valentina', 'ana'], {}],
];

function lay() {
  const clock = demoClock();
  for (const [n, chat, kind, starter, minutesAgo, lasted, takers, extras] of CALLS) {
    const id = demoId('ca110000', n);
    const startedAt = clock.ago(minutesAgo);
    const names = Object.fromEntries(takers.map((key) => [who[key], findPerson(who[key]).name]));
    const segments = (extras.segments ?? []).map(([speaker, startMs, text], i) => ({
      resultId: `${id}-${i + 1}`, startMs, speakerUserId: who[speaker], speakerName: findPerson(who[speaker]).name, text,
    }));
    state.directory.calls[id] = call(id, chats[chat], kind, who[starter], startedAt, {
      endedAt: new Date(Date.parse(startedAt) + lasted * 1000).toISOString(), names, hasTranscript: segments.length > 0,
    });
    state.callHistory.extras.set(id, { participantIds: Object.keys(names), missedBy: extras.missedBy ?? [], summary: extras.summary ?? '', segments });
  }
  state.callHistory.missed[who.ana] = 1;
}

defineDemoLayer(lay);

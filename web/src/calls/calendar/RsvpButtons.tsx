import { ANSWERS, rsvpMark, rsvpText, type Rsvp } from './eventPeople';

/** My three answers, the current one marked. */
export function RsvpButtons({ current, onAnswer }: { current: Rsvp; onAnswer: (answer: (typeof ANSWERS)[number]) => void }) {
  return (
    <div className="row event-answers" role="group">
      {ANSWERS.map((answer) => (
        <button
          key={answer}
          type="button"
          className={current === answer ? 'btn small primary' : 'btn small'}
          aria-pressed={current === answer}
          onClick={() => onAnswer(answer)}
        >
          {`${rsvpMark(answer)} ${rsvpText(answer)}`}
        </button>
      ))}
    </div>
  );
}

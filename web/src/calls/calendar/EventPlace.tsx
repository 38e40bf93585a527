// An event's location: a web address is a join button opening a new tab without opener, anything
// else is a place.
import { translate } from '../../frame/i18n';
import { isWebAddress } from './eventRules';

export function EventPlace({ location, join = isWebAddress, icon = '' }: { location?: string | null; join?: (text: string) => boolean; icon?: string }) {
  const text = (location ?? '').trim();
  if (!text) return null;
  if (join(text) && isWebAddress(text)) {
    return (
      <a className="btn small event-join" href={text} target="_blank" rel="noopener noreferrer">
        {`${icon}${translate('cal.join')}`}
      </a>
    );
  }
  return <span className="event-place">{`📍 ${text}`}</span>;
}

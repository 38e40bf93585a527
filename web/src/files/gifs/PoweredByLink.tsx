import { webLink } from '../notes/notesModel';
import type { PoweredBy } from './gifRequests';

/** A link the service names, shown only when it is http or https; it opens apart from the page. */
export function OutsideLink({ url, label, className }: { url: string | null | undefined; label: string; className?: string }) {
  const href = url ? webLink(url) : null;
  if (!href || !label) return null;
  return (
    <a className={className} href={href} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer">
      {label}
    </a>
  );
}

export function PoweredByLink({ poweredBy }: { poweredBy: PoweredBy | null | undefined }) {
  return <OutsideLink className="gif-powered small" url={poweredBy?.url} label={poweredBy?.label ?? ''} />;
}

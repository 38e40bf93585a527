import { translate } from '../../frame/i18n';

const CHECK = 'M38 51 L47 60 L64 41';

/** The round seal of a signed document, in the current text colour; from 72 px it carries its words and reference. */
export function Seal({ refCode, size = 56 }: { refCode: string; size?: number }) {
  const label = `${translate('signed.seal')} ${refCode}`;
  if (size < 72) {
    return (
      <svg className="seal" width={size} height={size} viewBox="0 0 100 100" role="img" aria-label={label} fill="none" stroke="currentColor">
        <circle cx="50" cy="50" r="46" strokeWidth="3" strokeDasharray="6 5" />
        <circle cx="50" cy="50" r="32" strokeWidth="2.5" fill="currentColor" fillOpacity="0.1" />
        <path d={CHECK} strokeWidth="6" strokeLinecap="round" strokeLinejoin="round" />
      </svg>
    );
  }
  const pathId = `seal-${refCode}-${size}`;
  return (
    <svg className="seal" width={size} height={size} viewBox="0 0 100 100" role="img" aria-label={label} fill="none" stroke="currentColor">
      <circle cx="50" cy="50" r="48" strokeWidth="1.5" />
      <circle cx="50" cy="50" r="30" strokeWidth="0.8" />
      <path id={pathId} d="M 50,50 m -38,0 a 38,38 0 1,1 76,0 a 38,38 0 1,1 -76,0" stroke="none" />
      <text fill="currentColor" stroke="none" fontSize="7.2" fontWeight="600" letterSpacing="0.4">
        <textPath href={`#${pathId}`} textLength="236" lengthAdjust="spacingAndGlyphs">
          {translate('seal.tolmurElectronicallySigned')}
        </textPath>
      </text>
      <path d="M40 45 L47 52 L61 37" strokeWidth="4.5" strokeLinecap="round" strokeLinejoin="round" />
      <text x="50" y="66" textAnchor="middle" fill="currentColor" stroke="none" fontSize="8" fontWeight="700">
        {refCode}
      </text>
    </svg>
  );
}

import type { Mirror } from './mirror';

/** The seal drawn on electronically signed documents. */
export const es = {
  'seal.tolmurElectronicallySigned': 'TOLMUR · FIRMADO ELECTRÓNICAMENTE · ',
};

export const en: Mirror<typeof es> = {
  'seal.tolmurElectronicallySigned': 'TOLMUR · ELECTRONICALLY SIGNED · ',
};

import type { ReactNode } from 'react';
import type { QuickSection } from '../frame/quick/search';

/** What the app lends the list screens: its search results and its new chat dialog. */
export interface ListScreenPieces {
  results: (query: string, order: readonly QuickSection[]) => ReactNode;
  openCompose: () => void;
}

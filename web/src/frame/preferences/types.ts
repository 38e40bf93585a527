// The account's own view choices, as the service stores them under /me/personal-preferences.
import type { ThemePreference } from '../theme';

export type ConversationBackground = 'default' | 'sand' | 'mint' | 'sky' | 'rose' | 'dusk';
export type ConversationFont = 'system' | 'serif' | 'mono' | 'rounded';

export interface ConversationPreferences {
  favorite?: boolean;
  /** Archived for this user only. */
  archived?: boolean;
  sectionId?: string | null;
  background?: ConversationBackground;
  font?: ConversationFont;
  hideBar?: boolean;
}

export interface IssueViewPreferences {
  view?: 'list' | 'cards' | 'board';
  grouping?: 'group' | 'assignee';
  filter?: 'mine' | 'open' | 'completed';
}

export interface AccountAppearance {
  mode: ThemePreference;
  accent: string | null;
}

export interface PersonalPreferences {
  sections: { id: string; name: string }[];
  conversations: Record<string, ConversationPreferences>;
  issues?: IssueViewPreferences;
  appearance?: AccountAppearance;
}

/** The record before the first load; "not loaded yet" is exactly this very object. */
export const emptyPersonalPreferences: PersonalPreferences = Object.freeze({
  sections: [],
  conversations: {},
}) as PersonalPreferences;

export const conversationFonts: Record<ConversationFont, string> = {
  system: 'inherit',
  serif: 'Georgia, "Times New Roman", serif',
  mono: 'ui-monospace, SFMono-Regular, Consolas, monospace',
  rounded: '"Avenir Next", "Trebuchet MS", sans-serif',
};

export function conversationFontStyle(preferences: ConversationPreferences = {}): { fontFamily: string } {
  return { fontFamily: conversationFonts[preferences.font ?? 'system'] ?? conversationFonts.system };
}

import type { Language } from './language';
import * as assistant from './texts/assistant';
import * as calendar from './texts/calendar';
import * as calls from './texts/calls';
import * as callPages from './texts/callPages';
import * as common from './texts/common';
import * as composing from './texts/composing';
import * as conversations from './texts/conversations';
import * as core from './texts/core';
import * as errors from './texts/errors';
import * as files from './texts/files';
import * as grid from './texts/grid';
import * as groups from './texts/groups';
import * as home from './texts/home';
import * as mail from './texts/mail';
import * as navigation from './texts/navigation';
import * as push from './texts/push';
import * as settings from './texts/settings';
import * as system from './texts/system';
import * as tasks from './texts/tasks';

export type Dictionary = Readonly<Record<string, string>>;

export interface TextModule {
  readonly es: Dictionary;
  readonly en: Dictionary;
}

/**
 * Every text module brings its Spanish and English halves; a subsystem that
 * brings namespaces of its own adds its module here.
 */
export const textModules: Readonly<Record<string, TextModule>> = {
  core,
  errors,
  system,
  common,
  navigation,
  grid,
  home,
  settings,
  push,
  conversations,
  composing,
  groups,
  files,
  tasks,
  calls,
  calendar,
  callPages,
  mail,
  assistant,
};

function merge(language: Language): Dictionary {
  return Object.assign({}, ...Object.values(textModules).map((module) => module[language])) as Dictionary;
}

export const es: Dictionary = merge('es');
export const en: Dictionary = merge('en');

export const dictionaries: Readonly<Record<Language, Dictionary>> = { es, en };

import { describe, expect, it } from 'vitest';
import type { Me } from '../../core/entities';
import { canSaveProfile, nameTooShort, profileBody, profileValuesOf, type ProfileValues } from './profileForm';

const me: Me = { id: 'me', name: 'Ana Pérez', title: 'Gerente', area: null, phone: '+57 300', company: undefined, bio: null };
const opened = profileValuesOf(me);
const with_ = (patch: Partial<ProfileValues>): ProfileValues => ({ ...opened, ...patch });

describe('profile form', () => {
  it('opens with the stored values, missing ones empty', () => {
    expect(opened).toEqual({ name: 'Ana Pérez', title: 'Gerente', area: '', phone: '+57 300', company: '', bio: '' });
  });

  it.each<[string, ProfileValues, boolean, boolean]>([
    ['nothing changed', opened, false, false],
    ['only spaces around the name', with_({ name: '  Ana Pérez ' }), false, false],
    ['spaces in an empty field', with_({ area: '   ' }), false, false],
    ['a new name', with_({ name: 'Ana María' }), false, true],
    ['a one-letter name', with_({ name: 'A' }), false, false],
    ['a name of two letters after trimming', with_({ name: ' Al ' }), false, true],
    ['a one-letter name padded with spaces', with_({ name: '  A  ' }), false, false],
    ['a filled field', with_({ area: 'Operaciones' }), false, true],
    ['a cleared field', with_({ title: '' }), false, true],
    ['a change while an action runs', with_({ area: 'Operaciones' }), true, false],
  ])('%s', (_name, values, busy, enabled) => {
    expect(canSaveProfile(values, me, busy)).toBe(enabled);
  });

  it.each([
    ['', true],
    [' A ', true],
    ['Al', false],
    ['  Al  ', false],
  ])('calls the name %j too short: %s', (name, short) => {
    expect(nameTooShort(with_({ name }))).toBe(short);
  });

  it('sends the name trimmed and every other field trimmed, empty as null', () => {
    expect(profileBody(with_({ name: ' Ana ', title: '  ', bio: ' Hola\n' }))).toEqual({
      name: 'Ana',
      title: null,
      area: null,
      phone: '+57 300',
      company: null,
      bio: 'Hola',
    });
  });
});

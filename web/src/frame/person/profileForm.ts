// The profile dialog's fields: what counts as a change, when "Guardar" is enabled, and the body sent.
import type { Me } from '../../core/entities';

export const profileFields = ['name', 'title', 'area', 'phone', 'company', 'bio'] as const;
export type ProfileField = (typeof profileFields)[number];
export type ProfileValues = Record<ProfileField, string>;

export const MIN_NAME_LENGTH = 2;

export const profileMaxLengths: Record<ProfileField, number> = {
  name: 120,
  title: 120,
  area: 120,
  phone: 40,
  company: 120,
  bio: 1000,
};

/** The fields as the dialog opens them. */
export function profileValuesOf(me: Me): ProfileValues {
  return { name: me.name, title: me.title ?? '', area: me.area ?? '', phone: me.phone ?? '', company: me.company ?? '', bio: me.bio ?? '' };
}

const orNull = (value: string | null | undefined) => (value ?? '').trim() || null;

/** PATCH /me: the name trimmed, every other field trimmed and null when empty. */
export function profileBody(values: ProfileValues) {
  return {
    name: values.name.trim(),
    title: orNull(values.title),
    area: orNull(values.area),
    phone: orNull(values.phone),
    company: orNull(values.company),
    bio: orNull(values.bio),
  };
}

export function profileChanged(values: ProfileValues, me: Me): boolean {
  const body = profileBody(values);
  if (body.name !== me.name) return true;
  return profileFields.some((field) => field !== 'name' && body[field] !== (me[field] ?? null));
}

/** Whether the name is too short to save, which the dialog says under the field. */
export function nameTooShort(values: ProfileValues): boolean {
  return values.name.trim().length < MIN_NAME_LENGTH;
}

export function canSaveProfile(values: ProfileValues, me: Me, busy: boolean): boolean {
  return !busy && !nameTooShort(values) && profileChanged(values, me);
}

/** a.b.c… as a × 10000 + b × 100 + c; any other text is 0. */
export function versionNumber(text: string | null | undefined): number {
  const match = /^(\d+)\.(\d+)\.(\d+)/.exec(text ?? '');
  if (!match) return 0;
  return Number(match[1]) * 10000 + Number(match[2]) * 100 + Number(match[3]);
}

/** The platform word the service's update announcements use. */
export function updatePlatform(userAgent: string): 'mac' | 'windows' {
  return userAgent.includes('Mac') ? 'mac' : 'windows';
}

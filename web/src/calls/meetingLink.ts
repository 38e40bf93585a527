// Which addresses are joinable meetings of the outside providers.
const MEETING_HOSTS = /^https:\/\/(meet\.google\.com|teams\.microsoft\.com|teams\.live\.com|([a-z0-9-]+\.)*zoom\.us)\//i;

/** An https address on Google Meet, Microsoft Teams (work and personal) or any Zoom host. */
export function isMeetingLink(text: string | null | undefined): boolean {
  return MEETING_HOSTS.test((text ?? '').trim());
}

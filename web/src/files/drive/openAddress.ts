// Opening a file whose address the service hands out only after an await.
import { shellBridge } from '../../core/shellBridge';

function webAddress(url: string): string {
  const parsed = new URL(url, location.href);
  if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') throw new Error('not a web address');
  return parsed.href;
}

/**
 * In a browser the window is opened within the click, as only a click may open one, and pointed at the
 * address once it arrives; it loses its opener first. The desktop shell opens no second web view, so
 * there the address goes to the system's opener.
 */
export async function openHandedOutAddress(address: () => Promise<{ url: string }>): Promise<void> {
  const bridge = shellBridge();
  const opened = bridge ? null : window.open('', '_blank');
  if (opened) opened.opener = null;
  try {
    const url = webAddress((await address()).url);
    if (bridge) await bridge.invoke('plugin:opener|open_url', { url });
    else if (opened) opened.location.href = url;
    else window.open(url, '_blank', 'noopener,noreferrer');
  } catch (error) {
    opened?.close();
    throw error;
  }
}

// The desktop shell's clipboard command, loaded only when a copy runs inside the shell.
import { shellBridge } from '../core/shellBridge';

export function invokeCopyImage(png: number[]): Promise<unknown> {
  const bridge = shellBridge();
  if (!bridge) return Promise.reject(new Error('No desktop shell'));
  return bridge.invoke('copy_image', { png });
}

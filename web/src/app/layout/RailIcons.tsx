// Line icons of the rail and the tab bar: 24 units, 1.7 stroke.
import type { ReactNode } from 'react';

const PATHS: Record<string, ReactNode> = {
  today: (
    <>
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2.5v2.5M12 19v2.5M2.5 12H5M19 12h2.5M5.3 5.3l1.8 1.8M16.9 16.9l1.8 1.8M5.3 18.7l1.8-1.8M16.9 7.1l1.8-1.8" />
    </>
  ),
  grid: (
    <>
      <rect x="3.5" y="3.5" width="7" height="7" rx="1.5" />
      <rect x="13.5" y="3.5" width="7" height="7" rx="1.5" />
      <rect x="3.5" y="13.5" width="7" height="7" rx="1.5" />
      <rect x="13.5" y="13.5" width="7" height="7" rx="1.5" />
    </>
  ),
  groups: (
    <>
      <circle cx="9" cy="9" r="3.2" />
      <path d="M3 19c.6-3 3-4.8 6-4.8s5.4 1.8 6 4.8" />
      <path d="M15.5 6.2a3 3 0 0 1 0 5.6M17.5 14.6c1.8.6 3 2.2 3.5 4.4" />
    </>
  ),
  dms: <path d="M4 5.5h16v10H10l-4.5 3.5v-3.5H4z" />,
  whatsapp: (
    <>
      <path d="M4.5 19.5l1.2-3.6A8 8 0 1 1 8.4 18.6z" />
      <path d="M9.2 9.3c.4 2 1.8 3.6 3.8 4.4l1.2-1 1.6.8-.4 1.4c-3.2.2-6.8-3.3-6.6-6.6l1.4-.4.8 1.6z" />
    </>
  ),
  mail: (
    <>
      <rect x="3.5" y="5.5" width="17" height="13" rx="2" />
      <path d="M4 7l8 6 8-6" />
    </>
  ),
  agenda: (
    <>
      <rect x="3.5" y="5" width="17" height="15" rx="2" />
      <path d="M3.5 10h17M8 3v4M16 3v4" />
    </>
  ),
  tasks: (
    <>
      <rect x="4" y="4" width="16" height="16" rx="3" />
      <path d="M8 12.2l2.7 2.6L16 9.4" />
    </>
  ),
  trace: <path d="M3.5 17.5c3-6 5-6 7-2s4 4 6.5-2.5 2.5-6 3.5-6.5" />,
  calls: <path d="M6.2 3.8l2.6-.3 1.5 4-1.8 1.3a10 10 0 0 0 6.7 6.7l1.3-1.8 4 1.5-.3 2.6c-.2 1.2-1.2 2-2.4 2A15.9 15.9 0 0 1 4.2 6.2c0-1.2.8-2.2 2-2.4z" />,
  more: (
    <>
      <circle cx="6" cy="12" r="1.3" />
      <circle cx="12" cy="12" r="1.3" />
      <circle cx="18" cy="12" r="1.3" />
    </>
  ),
  settings: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path d="M12 3v2.5M12 18.5V21M3 12h2.5M18.5 12H21M5.6 5.6l1.8 1.8M16.6 16.6l1.8 1.8M5.6 18.4l1.8-1.8M16.6 7.4l1.8-1.8" />
    </>
  ),
};

export function RailIcon({ name }: { name: keyof typeof PATHS | string }) {
  return (
    <svg className="rail-icon" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.7" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      {PATHS[name]}
    </svg>
  );
}

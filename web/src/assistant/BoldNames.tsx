/** Names in bold, joined by commas, as the drafts list the people they could not place. */
export function BoldNames({ names }: { names: string[] }) {
  return names.map((name, i) => (
    <span key={name}>
      {i > 0 ? ', ' : ''}
      <b>{name}</b>
    </span>
  ));
}

// A task's files and the files of one comment. Thumbnails come from the blob cache, never from the
// service's address; a click opens text files in the viewer and downloads everything else.
import type { Attachment, Issue } from '../core/entities';
import { isImage, downloadAttachment, useBlobUrl, openCodeSheet, isTextPreviewable, textPreviewMaxBytes, fileSize } from '../files';
import { translate } from '../frame/i18n';
import { ShownName } from '../frame/kit';

const opensAsText = (a: Attachment) => isTextPreviewable(a) && (a.sizeBytes ?? 0) <= textPreviewMaxBytes;

function openFile(a: Attachment): void {
  void (opensAsText(a) ? openCodeSheet(a) : downloadAttachment(a));
}

function Thumb({ a, width }: { a: Attachment; width: number }) {
  const { url } = useBlobUrl(a.thumbUrl || a.url || null);
  return url ? <img src={url} alt="" width={width} loading="lazy" draggable={false} /> : <span className="issue-file-thumb-wait" style={{ width }} />;
}

function FileCard({ a, onRemove, removeDisabled }: { a: Attachment; onRemove?: () => void; removeDisabled: boolean }) {
  return (
    <div className="issue-file">
      <button type="button" className="issue-file-open" onClick={() => openFile(a)}>
        <span className="issue-file-thumb">{isImage(a) ? <Thumb a={a} width={96} /> : <span aria-hidden="true">{isTextPreviewable(a) ? '🧾' : '📎'}</span>}</span>
        <ShownName className="issue-file-name" name={a.name} file />
        <span className="small muted">
          {fileSize(a.sizeBytes ?? 0)} · {translate(opensAsText(a) ? 'issue.fileOpen' : 'issue.fileDownload')}
        </span>
      </button>
      {onRemove ? (
        <button type="button" className="icon-btn issue-file-remove" aria-label={`${translate('issue.remove')} ${a.name}`} disabled={removeDisabled} onClick={onRemove}>
          ×
        </button>
      ) : null}
    </div>
  );
}

export function IssueFileList({ files, onRemove, busy = false }: { files: readonly Attachment[]; onRemove?: (a: Attachment) => void; busy?: boolean }) {
  if (files.length === 0) return null;
  return (
    <div className="issue-files">
      {files.map((a) => (
        <FileCard key={a.id} a={a} removeDisabled={busy} onRemove={onRemove ? () => onRemove(a) : undefined} />
      ))}
    </div>
  );
}

/** The files a comment names, as the task lists them. */
export function CommentFiles({ task, ids }: { task: Issue; ids: readonly string[] }) {
  const files = (task.attachments ?? []).filter((a) => ids.includes(a.id));
  if (files.length === 0) return null;
  return (
    <div className="comment-files">
      {files.map((a) => (
        <button key={a.id} type="button" className="comment-file" onClick={() => openFile(a)}>
          {isImage(a) ? <Thumb a={a} width={120} /> : <>📎 <ShownName name={a.name} file /></>}
        </button>
      ))}
    </div>
  );
}

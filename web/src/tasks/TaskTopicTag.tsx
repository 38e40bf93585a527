import { Suspense } from 'react';
import { taskTopicTag, type TaskTagProps } from '../frame/extensions';

/** The topic tag of a task row or card, as the feature that keeps topics draws it. */
export function TaskTopicTag(props: TaskTagProps) {
  const Tag = taskTopicTag.get();
  return Tag ? (
    <Suspense fallback={null}>
      <Tag {...props} />
    </Suspense>
  ) : null;
}

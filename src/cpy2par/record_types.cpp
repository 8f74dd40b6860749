/*
 * Finds which record types a copybook describes and which key values tell them apart. It gathers
 * variants, the candidate layouts, from the REDEFINES alternatives of the chosen record, or from
 * all the records when those give no conditions to go by. The level-88 conditions of a type field
 * become candidates, which are checked against the caller's selection, paired with variants by
 * name or place, and turned into keys. Candidates point into the laid-out records and their
 * condition lists, so both must stay alive and unmoved until the types are built.
 */
#include "cpy2par/record_types.h"

#include <algorithm>
#include <map>
#include <set>

#include "cpy2par/copybook_tokens.h"
#include "cpy2par/type_keys.h"

namespace {

// A layout that a type of record converts with.
struct Variant {
  std::string name;
  std::vector<LaidField> fields;
};

// A condition of a type field.
struct Candidate {
  // Both pointers are borrowed from a RecordLayout, not from a Variant's copied fields, so
  // clearing or moving variants leaves them valid.
  const Condition* condition = nullptr;
  const LaidField* field = nullptr;
};

// Splits at hyphens in upper case, so names compare without regard to case. Empty pieces are
// dropped: "REC--A" gives REC and A, and "-" gives no words.
std::vector<std::string> name_words(const std::string& name) {
  std::vector<std::string> words;
  std::string upper = upper_word(name);
  for (size_t at = 0; at <= upper.size();) {
    size_t end = std::min(upper.find('-', at), upper.size());
    if (end > at) words.push_back(upper.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The words that every one of two or more names holds.
std::set<std::string> shared_words(const std::vector<std::string>& names) {
  std::set<std::string> shared;
  // A single name would share all its words with itself, and then none would be left to tell it
  // by.
  if (names.size() < 2) return shared;
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<std::string> words = name_words(names[i]);
    std::set<std::string> these(words.begin(), words.end());
    if (i == 0) {
      shared = these;
      continue;
    }
    std::set<std::string> both;
    for (const std::string& word : shared)
      if (these.count(word)) both.insert(word);
    shared = both;
  }
  return shared;
}

// The variant each condition goes with (npos: none): the one whose name
// shares most of the words that tell the names apart, when one does; else
// the one in the condition's place. byName tells whether any went by name.
std::vector<size_t> paired_variants(const std::vector<std::string>& conditions,
                                    const std::vector<std::string>& variants, bool& byName) {
  byName = false;
  // Words common to all variants, or to all conditions, score nothing. With variants HEADER-REC
  // and DETAIL-REC, REC is ignored and IS-DETAIL scores 1 on the second alone.
  std::set<std::string> common = shared_words(variants);
  for (const std::string& word : shared_words(conditions)) common.insert(word);
  std::vector<size_t> pairs;
  for (size_t c = 0; c < conditions.size(); ++c) {
    size_t best = std::string::npos, bestScore = 0;
    bool tie = false;
    for (size_t v = 0; v < variants.size(); ++v) {
      std::vector<std::string> words = name_words(variants[v]);
      size_t score = 0;
      for (const std::string& word : name_words(conditions[c]))
        score += !common.count(word) && std::find(words.begin(), words.end(), word) != words.end();
      // A higher score clears an earlier tie; an equal one marks it, so the scores 1, 1, 2 still
      // name the third variant, while 2, 2 name none.
      if (score > bestScore)
        best = v, bestScore = score, tie = false;
      else if (score == bestScore && score > 0)
        tie = true;
    }
    bool named = best != std::string::npos && !tie;
    byName = byName || named;
    // The place is used without asking whether another condition already took that variant;
    // several conditions may share one, and their keys then add up.
    if (!named) best = c < variants.size() ? c : std::string::npos;
    pairs.push_back(best);
  }
  return pairs;
}

// The REDEFINES alternatives of an item of the record itself: the item
// redefined most often, its first definition first, each as the whole
// record with that alternative in place. start and end bound the part they
// share.
std::vector<Variant> record_alternatives(const RecordLayout& record, long& start, long& end) {
  std::map<std::string, std::vector<const Alternative*>> byBase;
  // Keeps the bases in the order they first appear, since the map sorts them by name.
  std::vector<std::string> order;
  for (const Alternative& alternative : record.alternatives) {
    if (!alternative.ofRecord) continue;
    if (!byBase.count(alternative.base)) order.push_back(alternative.base);
    byBase[alternative.base].push_back(&alternative);
  }
  std::vector<Variant> variants;
  const std::vector<const Alternative*>* chosen = nullptr;
  // Only a strictly larger group replaces the chosen one, so of equally redefined items the first
  // in the record wins.
  for (const std::string& base : order)
    if (!chosen || byBase[base].size() > chosen->size()) chosen = &byBase[base];
  if (!chosen) return variants;
  const Alternative& first = *chosen->front();
  start = first.offset;
  end = first.offset + first.baseLength;
  // The shared part reaches to the longest definition, which may be an alternative longer than the
  // first.
  for (const Alternative* alternative : *chosen) end = std::max(end, alternative->offset + alternative->length);
  variants.push_back({first.base, record.fields});
  for (const Alternative* alternative : *chosen) {
    Variant variant{alternative->name, {}};
    // The whole variant is put together from the fields before the shared part, the alternative's
    // own fields, filler up to the common end, and the fields after it. This keeps later fields at
    // their offsets.
    for (const LaidField& field : record.fields)
      if (field.offset + field.length <= start) variant.fields.push_back(field);
    variant.fields.insert(variant.fields.end(), alternative->fields.begin(), alternative->fields.end());
    long altEnd = alternative->offset + alternative->length;
    // With a shared part of bytes 10 to 30 and an alternative of 12 bytes, altEnd is 22 and the
    // filler takes 8.
    if (altEnd < end) variant.fields.push_back({"FILLER", altEnd, end - altEnd, 'S', 0, "", 0});
    for (const LaidField& field : record.fields)
      if (field.offset >= end) variant.fields.push_back(field);
    variants.push_back(std::move(variant));
  }
  return variants;
}

// The conditions of the first field of fields that has any, before the
// bytes from start.
void add_type_field(const std::vector<LaidField>& fields, long start, std::vector<Candidate>& candidates) {
  for (const LaidField& field : fields) {
    // The fields are in offset order, so once one ends past start no later one can qualify.
    if (field.offset + field.length > start) break;
    if (!field.conditions || field.conditions->empty()) continue;
    for (const Condition& condition : *field.conditions) {
      // Names are compared over all calls so far, so when several records repeat a condition the
      // first one's field and values are kept.
      bool known = false;
      for (const Candidate& other : candidates)
        known = known || upper_word(other.condition->name) == upper_word(condition.name);
      if (!known) candidates.push_back({&condition, &field});
    }
    // Stops at the first field with conditions, even when all its names were known already.
    return;
  }
}

// ALL is put before the first value only; a range reads like "10 THRU 19".
std::string value_as_written(const ConditionValue& value) {
  std::string text = (value.all ? "ALL " : "") + value.first.text;
  return value.range ? text + " THRU " + value.last.text : text;
}

// The condition a name given for the types picks: its own name, or the
// one name that holds all of its words.
bool selected_condition(const std::string& name, const std::vector<Candidate>& candidates, size_t& index) {
  std::vector<std::string> words = name_words(name);
  size_t found = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // An exact match wins at once, whatever partial matches came before it.
    if (upper_word(candidates[i].condition->name) == upper_word(name)) {
      index = i;
      return true;
    }
    std::vector<std::string> own = name_words(candidates[i].condition->name);
    bool all = !words.empty();
    for (const std::string& word : words) all = all && std::find(own.begin(), own.end(), word) != own.end();
    // index follows the latest partial match and means something only when found ends at 1. DETAIL
    // picks REC-DETAIL, but not when REC-DETAIL-OLD is there too.
    if (all) index = i, ++found;
  }
  return found == 1;
}

bool selected_conditions(const TypeChoices& choices, const std::vector<Candidate>& candidates,
                         std::vector<bool>& converted, CopybookFault& fault) {
  // An empty selection converts every candidate; otherwise each starts as false and must be named.
  converted.assign(candidates.size(), choices.selected.empty());
  for (const std::string& name : choices.selected) {
    size_t index = 0;
    if (selected_condition(name, candidates, index)) {
      converted[index] = true;
      continue;
    }
    std::string names;
    for (const Candidate& candidate : candidates) names += (names.empty() ? "" : ", ") + candidate.condition->name;
    fault = {0, "--types: " + name + " is no record type, or more than one; the types are " +
                    (names.empty() ? std::string("none") : names)};
    return false;
  }
  return true;
}

}  // namespace

// True with types empty means that no record types were found, which is no fault unless the caller
// selected some.
bool find_record_types(const std::vector<const RecordLayout*>& records, size_t chosen, const TypeChoices& choices,
                       std::vector<RecordType>& types, CopybookFault& fault) {
  types.clear();
  const RecordLayout& record = *records[chosen];
  long start = 0, end = 0;
  std::vector<Variant> variants = record_alternatives(record, start, end);
  std::vector<Candidate> candidates;
  size_t mainVariant = 0;
  if (!variants.empty()) add_type_field(record.fields, start, candidates);
  // Alternatives without a condition field ahead of them cannot be told apart, so the records
  // themselves become the variants.
  if (candidates.empty() && records.size() > 1) {
    mainVariant = chosen;
    variants.clear();
    for (const RecordLayout* other : records) {
      variants.push_back({other->name, other->fields});
      // Passing the full length lets the type field stand anywhere in the record.
      add_type_field(other->fields, other->length, candidates);
    }
  }
  std::vector<bool> converted;
  // With no candidates, any selected name fails here and gives the fault that lists the types as
  // "none".
  if (candidates.empty()) return choices.selected.empty() || selected_conditions(choices, candidates, converted, fault);
  if (!selected_conditions(choices, candidates, converted, fault)) return false;
  std::vector<std::string> conditionNames, variantNames;
  for (const Candidate& candidate : candidates) conditionNames.push_back(candidate.condition->name);
  for (const Variant& variant : variants) variantNames.push_back(variant.name);
  bool byName = false;
  std::vector<size_t> pairs = paired_variants(conditionNames, variantNames, byName);
  // 88 names that pair with no alternative by name, and are not as many as
  // the alternatives, say something else than the record's type.
  if (!byName && conditionNames.size() != variantNames.size())
    return selected_conditions(choices, {}, converted, fault);
  std::vector<RecordType> all(variants.size());
  for (size_t v = 0; v < variants.size(); ++v)
    all[v] = {variants[v].name, variants[v].fields, {}, false, v == mainVariant};
  for (size_t c = 0; c < candidates.size(); ++c) {
    if (pairs[c] == std::string::npos) continue;
    RecordType& type = all[pairs[c]];
    const LaidField& field = *candidates[c].field;
    // One selected condition is enough to convert the type, while each key keeps its own flag.
    type.converted = type.converted || converted[c];
    for (const ConditionValue& value : candidates[c].condition->values) {
      TypeKey key{
          candidates[c].condition->name, field.name, value_as_written(value), field.offset, "", "", converted[c]};
      condition_key(field, value, choices.asciiKeys, key.bytes, key.note);
      type.keys.push_back(std::move(key));
    }
  }
  // A variant that no condition was paired with has no key to recognize it by and is left out; the
  // rest keep the order of the variants.
  for (RecordType& type : all)
    if (!type.keys.empty()) types.push_back(std::move(type));
  return true;
}

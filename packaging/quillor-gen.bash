# bash completion for quillor-gen                          -*- shell-script -*-

_quillor_gen()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --degree)
            COMPREPLY=($(compgen -W '{0..12}' -- "$cur"))
            return
            ;;
        --words)
            COMPREPLY=($(compgen -W '{1..4}' -- "$cur"))
            return
            ;;
        --encoding)
            COMPREPLY=($(compgen -W 'utf-8 cp1252' -- "$cur"))
            return
            ;;
        --texts)
            _filedir -d
            return
            ;;
        --own-texts | --origin | --output)
            _filedir
            return
            ;;
        --length | --seed | --own-texts-limit)
            return
            ;;
    esac
    $split && return

    if [[ $cur != -* ]]; then
        # --own-texts takes every name up to the next option.
        local i
        for ((i = cword - 1; i > 0; i--)); do
            if [[ ${words[i]} == -* ]]; then
                [[ ${words[i]} == --own-texts ]] && _filedir
                return
            fi
        done
        return
    fi

    # The options as the program's own --help lists them, so they stay in step.
    COMPREPLY=($(compgen -W '$(_parse_help "$1" | sort -u)' -- "$cur"))
} &&
    complete -F _quillor_gen quillor-gen

# ex: filetype=sh
